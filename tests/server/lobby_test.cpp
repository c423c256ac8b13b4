/*
 * Drives the lobby through requests: finding and leaving tables, friend games, claiming wins, and
 * the divisions and leaderboards built from those results. A search returns the id of a table, or
 * 0 when the player can't sit down. The table's status then reads 0 while seats are free, 1 when
 * it is full and 2 once it is closed. Start reports count games and win claims count wins, so a
 * full game takes a search, a start report and a claim that names the table. Players and tables
 * live on in the store within a test, so an earlier search can decide where a later one lands.
 */
#include "server/api_fixture.h"

using tarvik_test::ApiFixture;

namespace {

// Request fields are strings, so ids that came back as numbers are turned into text here.
std::string Str(std::int64_t value) {
    return std::to_string(value);
}

}  // namespace

class Lobbies : public ApiFixture {
  protected:
    nlohmann::json Seats(const std::string& id, std::int64_t lobby) {
        return Lobby("getGameData", {{"id", id}, {"lobby_id", Str(lobby)}});
    }
    // Asks as player 2, the first one registered in a test, even about tables where somebody else
    // sits.
    int Status(std::int64_t lobby) { return Seats("2", lobby)["game_data"]["status"].get<int>(); }
};

// `b` and `c` each differ from the first table in one property and so get tables of their own. `d`
// matches it in everything and takes its second seat.
TEST_F(Lobbies, MatchByVariantSeatsAndCup) {
    const std::string a = Register(), b = Register(), c = Register(), d = Register(), e = Register();
    const auto first = Find(a);
    EXPECT_GT(first, 0);
    EXPECT_NE(Find(b, {{"game_type", "3"}}), first);  // another variant
    EXPECT_NE(Find(c, {{"players_count", "4"}}), first);
    EXPECT_EQ(Find(d), first);
    EXPECT_EQ(Status(first), 1);  // full
    EXPECT_NE(Find(e), first);    // a full table takes nobody more

    const auto seats = Seats(a, first);
    EXPECT_EQ(seats["game_data"]["players_number"], 2);
    EXPECT_EQ(seats["game_data"]["player1"], std::stoi(a));
    EXPECT_EQ(seats["game_data"]["player2"], std::stoi(d));
    EXPECT_EQ(seats["game_data"]["is_private"], 0);
    // The key is the seat number, not a player id: seat 2 holds `d`, the fourth player registered.
    const auto& player = seats["player_data"]["2"];
    EXPECT_EQ(player["id"], std::stoi(d));
    EXPECT_EQ(player["name"], "Player");
    EXPECT_EQ(player["division"], 1);
    EXPECT_TRUE(player["cups_array"].is_object());
    EXPECT_EQ(player["cups_array"]["6"], 0);
}

TEST_F(Lobbies, FourSeatsFillInOrderAndASearchAgainMovesThePlayer) {
    std::vector<std::string> ids;
    for (int i = 0; i < 4; ++i) ids.push_back(Register());
    const auto table = Find(ids[0], {{"players_count", "4"}});
    Find(ids[1], {{"players_count", "4"}});
    // Searching again leaves the old table first: nobody sits twice, and an empty table closes.
    const auto again = Find(ids[1], {{"players_count", "4"}});
    EXPECT_EQ(again, table);
    EXPECT_EQ(Seats(ids[0], table)["game_data"]["player2"], std::stoi(ids[1]));
    const auto alone = Find(ids[2], {{"players_count", "4"}, {"game_type", "5"}});
    // Moving to the first table empties the one of game type 5, which closes it.
    Find(ids[2], {{"players_count", "4"}});
    EXPECT_EQ(Status(alone), 2);
    Find(ids[3], {{"players_count", "4"}});
    const auto seats = Seats(ids[0], table);
    for (int seat = 1; seat <= 4; ++seat)
        EXPECT_EQ(seats["game_data"]["player" + Str(seat)], std::stoi(ids[seat - 1])) << seat;
    EXPECT_EQ(seats["game_data"]["status"], 1);
}

TEST_F(Lobbies, LeavingFreesTheSeatAndWaitingTablesExpire) {
    const std::string a = Register(), b = Register(), c = Register();
    const auto table = Find(a, {{"players_count", "4"}});
    Find(b, {{"players_count", "4"}});
    auto left = Lobby("abortGame", {{"id", b}, {"lobby_id", Str(table)}, {"destroy", "0"}});
    EXPECT_EQ(left["status"], 0);
    // A free seat reads 0 in place of a player id.
    EXPECT_EQ(Seats(a, table)["game_data"]["player2"], 0);
    left = Lobby("abortGame", {{"id", a}, {"lobby_id", Str(table)}, {"destroy", "1"}});
    EXPECT_EQ(left["status"], 2);  // nobody left at it

    const auto waiting = Find(a);
    // One second past the five minutes that a table may wait. Reading its status is enough to see
    // it closed.
    now += 5 * 60 + 1;
    EXPECT_EQ(Status(waiting), 2);
    EXPECT_NE(Find(c), waiting);

    // A full table cannot be left: its game is under way.
    const auto full = Find(a);
    // `c` has been waiting since the search above, so `a` sat down there and filled both seats.
    // The request to leave then changes nothing, even with "destroy" set.
    Lobby("abortGame", {{"id", c}, {"lobby_id", Str(full)}, {"destroy", "1"}});
    EXPECT_EQ(Status(full), 1);
}

TEST_F(Lobbies, FriendGamesAreListedAndAClosedOneNeedsItsPin) {
    const std::string owner = Register(), guest = Register(), stranger = Register();
    User("renameUser", {{"id", owner}, {"new_name", "Owner"}});
    const auto closed = Find(owner, {{"is_private", "1"}, {"pin_code", "123"}});
    EXPECT_NE(Find(stranger), closed);  // a public search never lands at a friend game

    // The guest has joined nothing yet: the list shows the open friend games of others.
    const auto list = Lobby("getPrivateGames", {{"id", guest}});
    EXPECT_EQ(list["action"], "getPrivateGames");
    ASSERT_EQ(list["games_list"].size(), 1u);
    const auto& game = list["games_list"][0];
    EXPECT_EQ(game["id"], closed);
    EXPECT_EQ(game["pin"], 123);
    EXPECT_EQ(game["joined"], 1);
    EXPECT_EQ(game["players_number"], 2);
    EXPECT_EQ(game["owner_name"], "Owner");

    // Joins by table id, where the PIN has to match the owner's. A failed try returns 0 and leaves
    // the seat empty.
    const auto join = [&](const char* pin) {
        return Find(guest, {{"is_private", "1"}, {"pin_code", pin}, {"join_lobby", Str(closed)}});
    };
    EXPECT_EQ(join("0"), 0);
    EXPECT_EQ(join("124"), 0);
    EXPECT_EQ(Seats(owner, closed)["game_data"]["player2"], 0);
    EXPECT_EQ(join("123"), closed);
    EXPECT_EQ(Seats(owner, closed)["game_data"]["status"], 1);
    // The guest took the last seat, and a full table drops off the list.
    EXPECT_TRUE(Lobby("getPrivateGames", {{"id", guest}})["games_list"].empty());

    // An open friend game (PIN 0) takes anyone from the list.
    const auto open = Find(owner, {{"is_private", "1"}, {"players_count", "4"}});
    // The table has four seats but this request keeps the default count of two, so joining by id
    // doesn't compare the number of seats.
    EXPECT_EQ(Find(stranger, {{"join_lobby", Str(open)}, {"is_private", "1"}}), open);
    EXPECT_EQ(Find(stranger, {{"join_lobby", "99999"}, {"is_private", "1"}}), 0);
}

TEST_F(Lobbies, AWinCountsOncePerTableAndOnlyForWhoSatThere) {
    const std::string a = Register(), b = Register(), outsider = Register();
    const auto table = Find(a);
    Find(b);
    StartOnline(a);
    StartOnline(b);
    // The outsider claims before anybody has won, so the refusal can only come from not having sat
    // there.
    EXPECT_FALSE(Win(outsider, table));
    EXPECT_TRUE(Win(a, table));
    EXPECT_FALSE(Win(a, table));
    EXPECT_FALSE(Win(b, table));  // a table has one winner
    EXPECT_FALSE(Win(a, 0));
    const auto user = Profile(a)["user_data"];
    EXPECT_EQ(user["games_new"], 1);
    EXPECT_EQ(user["wins_new"], 1);
    EXPECT_EQ(user["division_games"], 1);
    EXPECT_EQ(user["division_wins"], 1);
    EXPECT_EQ(Profile(outsider)["user_data"]["wins_new"], 0);

    // The lobby's bot game: the search was given up, but the player sat at that table.
    const auto given_up = Find(outsider);
    // Leaving comes before the win claim on purpose: the closed table must still remember who sat
    // at it.
    Lobby("abortGame", {{"id", outsider}, {"lobby_id", Str(given_up)}, {"destroy", "1"}});
    StartOnline(outsider, "1");
    EXPECT_TRUE(Win(outsider, given_up));
}

TEST_F(Lobbies, OnlyTheLobbysStartReportCountsAGame) {
    const std::string a = Register();
    // The single-player table's own start report of the bot game carries no "is_bot".
    Call("game_stats", {{"id", a},
                        {"difficulty", "1"},
                        {"game_type", "2"},
                        {"players_count", "2"},
                        {"is_network", "1"},
                        {"is_solitaire", "0"},
                        {"delta_register", "5"}});
    // This report names a game too, but it doesn't add to the online games either.
    User("gameStartStats",
         {{"id", a}, {"game_version", "1"}, {"game_id", "2"}, {"game_type", "2"}, {"game_diff", "1"}});
    EXPECT_EQ(Profile(a)["user_data"]["games_new"], 0);
    StartOnline(a, "1");
    EXPECT_EQ(Profile(a)["user_data"]["games_new"], 1);
}

// Six wins in ten games lead up a division, five keep the player in place and two lead down.
// "helpDivision" spares the player that drop, and divisions 1 and 5 are the ends of the scale. The
// rows with 8 and 9 wins also earn a cup, the one with 6 does not.
TEST_F(Lobbies, DivisionsSettleAfterTenGames) {
    struct Case {
        int division, wins;
        const char* action;
        int expected, cups;
    };
    const Case cases[] = {
        {1, 6, "updateDivision", 2, 0}, {2, 5, "updateDivision", 2, 0}, {2, 2, "updateDivision", 1, 0},
        {2, 2, "helpDivision", 2, 0},   {1, 0, "updateDivision", 1, 0}, {5, 9, "updateDivision", 5, 1},
        {3, 8, "updateDivision", 4, 1},
    };
    for (const Case& c : cases) {
        const std::string id = Register();
        // Sets the division directly, which spares playing up to it with ten games a step.
        server::Exec(store.Db(), "UPDATE players SET division = ? WHERE id = ?", c.division, std::stoi(id));
        for (int game = 0; game < 10; ++game) {
            const auto table = Find(id);
            StartOnline(id, "1");
            // Closes the table so that no later search, such as the next case's player's, is
            // seated at it. The win is claimed afterwards and still counts.
            Lobby("abortGame", {{"id", id}, {"lobby_id", Str(table)}, {"destroy", "1"}});
            if (game < c.wins) Win(id, table);
        }
        const auto before = Profile(id);
        EXPECT_EQ(before["user_data"]["division_games"], 10);
        // The top division has nothing above it, so its limit is 0.
        EXPECT_EQ(before["division_data"]["levelup_limit"], c.division == 5 ? 0 : 6);
        const auto settled = User(c.action, {{"id", id}});
        EXPECT_TRUE(settled["settled"].get<bool>());
        const auto after = Profile(id)["user_data"];
        EXPECT_EQ(after["division"], c.expected) << c.division << "/" << c.wins << " " << c.action;
        EXPECT_EQ(after["division_games"], 0);
        // In the profile the cups are JSON text inside a string and need a second parse, unlike
        // the object that a table's player data holds.
        EXPECT_EQ(nlohmann::json::parse(after["cups_array"].get<std::string>())["6"], c.cups);
    }
    // Before ten games nothing moves.
    const std::string early = Register();
    StartOnline(early);
    EXPECT_FALSE(User("updateDivision", {{"id", early}})["settled"].get<bool>());
    EXPECT_EQ(Profile(early)["user_data"]["division_games"], 1);
}

TEST_F(Lobbies, LeaderboardsComeFromReportedGames) {
    const std::string a = Register(), b = Register(), idle = Register();
    User("renameUser", {{"id", b}, {"new_name", "Bea"}});
    // The winner searches first and the loser joins that table, so both have one game and only the
    // winner a win.
    const auto play = [&](const std::string& winner, const std::string& loser) {
        const auto table = Find(winner);
        Find(loser);
        StartOnline(winner);
        StartOnline(loser);
        Win(winner, table);
    };
    play(a, b);        // on Wednesday
    // Tuesday, 7 January: Wednesday's game now counts for the month and all time, but no longer
    // for the day or week.
    now += 6 * 86400;  // the next Tuesday, in a new week and the same month
    play(b, a);
    play(b, a);
    const auto boards = User("getLeaderboards", {{"id", a}});
    // The game numbers the tables by their order in the text, so read it in order.
    const auto text = api.Handle("user_data", {{"action", "getLeaderboards"}, {"id", a}}).envelope.data;
    // nlohmann::json sorts object keys by name, so `boards` above has lost the order of the text.
    // ordered_json keeps it.
    const auto inOrder = nlohmann::ordered_json::parse(text.value_or("{}"));
    std::vector<std::string> order;
    for (const auto& [key, value] : inOrder.items()) order.push_back(key);
    EXPECT_EQ(order, (std::vector<std::string>{"action", "day", "week", "month", "total"}));

    const auto& total = boards["total"];
    ASSERT_EQ(total.size(), 2u);  // the idle player is no figure of anybody's
    EXPECT_EQ(total[0]["player_id"], b);
    EXPECT_EQ(total[0]["name"], "Bea");
    EXPECT_EQ(total[0]["position"], "1");
    EXPECT_EQ(total[0]["games"], "3");
    EXPECT_EQ(total[0]["wins"], "2");
    // Whole percents, rounded to the nearest: 2 of 3 is 66.7 and gives 67, 1 of 3 gives 33.
    EXPECT_EQ(total[0]["winrate"], "67");
    EXPECT_EQ(total[1]["player_id"], a);
    EXPECT_EQ(total[1]["winrate"], "33");
    EXPECT_EQ(boards["day"][0]["games"], "2");
    // The second row is `a`, who played twice this week and won only on the Wednesday before.
    EXPECT_EQ(boards["week"][1]["wins"], "0");  // Tuesday's week began on Monday
    EXPECT_EQ(boards["month"][1]["games"], "3");
    for (const auto& row : total) EXPECT_NE(row["player_id"], idle);
}

TEST_F(Lobbies, ABoardShowsAHundredRowsTiesAtTheCutOrderedByWinRate) {
    // 101 players with one win each: the last registered won their only game, the others one of two.
    std::vector<std::string> players;
    for (int i = 0; i < 101; ++i) players.push_back(Register());
    for (std::size_t i = 0; i < players.size(); ++i) {
        const std::string& id = players[i];
        // In a public search every second player would join the one before, and as a table has
        // only one winner, half of the claims would fail.
        const auto table = Find(id, {{"is_private", "1"}, {"pin_code", "1"}});  // a table of one's own
        StartOnline(id);
        // All but the last player start a second game, which makes one win in two, or 50 percent,
        // against the last one's 100.
        if (i + 1 < players.size()) StartOnline(id);
        ASSERT_TRUE(Win(id, table));
    }
    // The wins are equal for all 101, so a cut made by wins alone could drop the last player, who
    // belongs at the top.
    const auto total = User("getLeaderboards", {{"id", players[0]}})["total"];
    ASSERT_EQ(total.size(), 100u);
    EXPECT_EQ(total[0]["player_id"], players.back());
    EXPECT_EQ(total[0]["winrate"], "100");
    // Among equals the lower player id goes first, so the one left out is the last of the others.
    EXPECT_EQ(total[1]["player_id"], players[0]);
    // Row 0 is the last player and rows 1 to 99 are players 0 to 98, which leaves out player 99.
    EXPECT_EQ(total[99]["player_id"], players[98]);
    EXPECT_EQ(total[99]["position"], "100");
}
