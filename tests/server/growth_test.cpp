// The game and score reports keep only what the ranks and records show, so that play does not grow the
// database, and a database from before that keeps its players' bests.

#include <gtest/gtest.h>

#include <ctime>

#include "api_fixture.h"
#include "temp_folder.h"

namespace {

using tarvik_test::ApiFixture;

// A best is kept for each player, game and size, so 53 reports leave three rows: one for `a` and
// one for `b` at size 1, and one for `c` at size 2.
TEST_F(ApiFixture, ScoreReportsKeepOneBestPerPlayerGameAndSize) {
    const std::string a = Register(), b = Register(), c = Register();
    const auto score = [&](const std::string& id, const char* diff, const char* points) {
        User("send2048stat", {{"id", id}, {"diff", diff}, {"score", points}});
    };
    // The scores rise from 100 to 149, so each report beats the one before and must replace it
    // instead of adding a row.
    for (int i = 0; i < 50; ++i) score(a, "1", std::to_string(100 + i).c_str());
    score(a, "1", "10");  // a worse game keeps the best
    score(b, "1", "149");
    score(c, "2", "149");
    EXPECT_EQ(QueryString("SELECT COUNT(*) FROM side_bests"), "3");
    EXPECT_EQ(QueryString("SELECT score FROM side_bests WHERE player_id = " + a), "149");

    // Equal bests share a place; over all sizes c's 149 ties too.
    for (const std::string& id : {a, b, c}) {
        const auto profile = Profile(id);
        EXPECT_EQ(profile["2048_position"], 1) << id;
        EXPECT_EQ(profile["2048_leader"], 149);
    }
    // The plain position ranks over all sizes and the numbered ones within a single size. The 150
    // at size 3 pushes `a` to second place overall, but `a` still leads size 1 and `c` still
    // shares nothing but the lead of size 2.
    score(c, "3", "150");
    EXPECT_EQ(Profile(a)["2048_position"], 2);
    EXPECT_EQ(Profile(a)["2048_position1"], 1);
    EXPECT_EQ(Profile(c)["2048_position2"], 1);
}

// The shorter time wins and fewer moves break a tie. 250/120 replaces 300/90, 250/95 replaces
// that, and 400/10 is dropped despite its few moves.
TEST_F(ApiFixture, SolitaireReportsKeepOneBestDealAPlayer) {
    const std::string a = Register();
    for (const auto& [time, moves] : {std::pair{300, 90}, {250, 120}, {250, 95}, {400, 10}})
        User("solitaireStat",
             {{"id", a}, {"time", std::to_string(time)}, {"moves", std::to_string(moves)}, {"type", "1"}});
    // SQLite lets plain columns stand beside COUNT(*) and takes them from one of the rows, so the
    // time and moves are well defined only because the count is 1.
    EXPECT_EQ(QueryString("SELECT COUNT(*) || ':' || time || ':' || moves FROM solitaire_bests"), "1:250:95");
}

TEST_F(ApiFixture, AVisitThatChangesNothingWritesNothingYetEveryChangeIsKept) {
    const std::string a = Register();
    const auto visit = [&](const char* avatar) { User("getUserData", {{"id", a}, {"avatar", avatar}}); };
    // Reads the row straight from the database, because asking for the profile is itself a visit
    // and could write.
    const auto stored = [&] {
        return QueryString("SELECT avatar || ':' || last_seen FROM players WHERE id = " + a);
    };
    visit("7");
    const std::string first = "7:" + std::to_string(now);
    EXPECT_EQ(stored(), first);
    now += 30;
    visit("7");
    EXPECT_EQ(stored(), first);  // "last seen" moves in steps of a minute
    EXPECT_EQ(Profile(a)["online_users_total"], 1);
    // A changed avatar is written at once, and "last seen" goes with it although only 30 seconds
    // have passed.
    visit("8");
    EXPECT_EQ(stored(), "8:" + std::to_string(now));
    // The minute counts from the last write, the one for avatar 8, not from the first visit.
    now += 61;
    visit("8");
    EXPECT_EQ(stored(), "8:" + std::to_string(now));
}

TEST_F(ApiFixture, OnlineGamesKeepARowAPlayerForEachPeriodShown) {
    const std::string a = Register();
    // The sum adds up the periods, so one game counts once in each row that covers it.
    const auto rows = [&] { return QueryString("SELECT COUNT(*) || ':' || SUM(games) FROM standings"); };
    for (int i = 0; i < 5; ++i) StartOnline(a);
    EXPECT_EQ(rows(), "4:20");  // day, week, month and all time, five games each
    now += 86400;               // Thursday: the day's row of Wednesday goes
    StartOnline(a);
    // The new day's row holds 1 game and the week, month and all-time rows hold 6 each: 1 + 18 =
    // 19. Had Wednesday's row stayed, this would be 5 rows and 24 games.
    EXPECT_EQ(rows(), "4:19");
    EXPECT_EQ(Profile(a)["user_data"]["games_new"], 6);
}

TEST_F(ApiFixture, GameStartReportsGrowNoTable) {
    const std::string a = Register();
    // A visit may write to the player's row, so it comes before the snapshot. The clock then
    // stands still, which leaves the reports as the only possible cause of a difference.
    Profile(a);
    const std::string before = Snapshot();
    // Each round sends eight reports, 160 in all. The helpers expect a successful reply to each,
    // so the tables stay the same because nothing is stored, not because the reports are refused.
    for (int i = 0; i < 20; ++i) {
        for (const char* solitaire : {"0", "1"})
            Call("game_stats", {{"id", a},
                                {"difficulty", "2"},
                                {"game_type", "3"},
                                {"players_count", "4"},
                                {"is_network", "0"},
                                {"is_solitaire", solitaire},
                                {"delta_register", "100"}});
        // The card table's own report of an online game: only the lobby's, with "is_bot", counts it.
        Call("game_stats", {{"id", a},
                            {"difficulty", "1"},
                            {"game_type", "2"},
                            {"players_count", "2"},
                            {"is_network", "1"},
                            {"is_solitaire", "0"},
                            {"delta_register", "100"}});
        for (const char* kind : {"1", "2", "3", "4", "5"})
            User("gameStartStats", {{"id", a},
                                    {"game_version", "1.0"},
                                    {"game_id", "3"},
                                    {"game_type", kind},
                                    {"game_diff", "1"}});
    }
    EXPECT_EQ(Snapshot(), before);
}

TEST(ServerStore, AnOlderDatabaseMovesItsScoreReportsToBests) {
    const tarvik::testing::TempFolder folder;
    const std::string path = folder.Path() + "/server.db";
    {
        // The inner scope closes this connection, and finishes the statement that uses it, before
        // the store opens the same file.
        SQLite::Database old(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        old.exec(
            "CREATE TABLE side_scores(player_id INTEGER NOT NULL, game TEXT NOT NULL, diff INTEGER NOT NULL, "
            "score INTEGER NOT NULL, at INTEGER NOT NULL);"
            "INSERT INTO side_scores VALUES(2, '2048', 1, 500, 10), (2, '2048', 1, 800, 20), "
            "(3, '2048', 1, 600, 30), (3, 'blocks', 2, 40, 40);"
            "CREATE TABLE solitaire_results(id INTEGER PRIMARY KEY, player_id INTEGER NOT NULL, "
            "type INTEGER NOT NULL, time INTEGER NOT NULL, moves INTEGER NOT NULL, at INTEGER NOT NULL);"
            "INSERT INTO solitaire_results(player_id, type, time, moves, at) VALUES(2, 1, 300, 80, 5), "
            "(2, 1, 200, 99, 6), (2, 1, 200, 90, 7);"
            "CREATE TABLE online_games(player_id INTEGER NOT NULL, is_bot INTEGER NOT NULL, at INTEGER NOT "
            "NULL);"
            "CREATE TABLE online_wins(lobby_id INTEGER PRIMARY KEY, player_id INTEGER NOT NULL, "
            "cup INTEGER NOT NULL, at INTEGER NOT NULL);"
            "CREATE TABLE game_reports(id INTEGER PRIMARY KEY, player_id INTEGER NOT NULL, kind TEXT NOT "
            "NULL);"
            "INSERT INTO game_reports(player_id, kind) VALUES(2, 'start'), (2, 'kind');");
        // Two games long ago and one now, of which one won long ago.
        const std::int64_t today = std::time(nullptr);
        // The rows at 1000 and 2000 seconds lie in 1970, so they can count only towards all time.
        // The third needs the real time, because the Api below is given no test clock.
        SQLite::Statement games(old, "INSERT INTO online_games VALUES(2, 0, ?)");
        for (const std::int64_t at : {std::int64_t{1000}, std::int64_t{2000}, today}) {
            games.bind(1, at);
            games.exec();
            // SQLite needs a statement reset before it takes new values and runs again.
            games.reset();
        }
        old.exec("INSERT INTO online_wins VALUES(7, 2, 0, 1500)");
    }
    server::Store store(path);
    server::Api api(store, {.passwordCost = server::PasswordCost::Minimal});
    // Writes each value followed by a space and each row followed by a bar, so one comparison
    // covers the values, their order and the number of rows.
    const auto rows = [&](const char* sql) {
        std::string out;
        SQLite::Statement query(store.Db(), sql);
        while (query.executeStep()) {
            for (int i = 0; i < query.getColumnCount(); ++i) out += query.getColumn(i).getString() + " ";
            out += "| ";
        }
        return out;
    };
    // The time of the report moves along with the best score: player 2 keeps 800 from time 20, not
    // 500 from time 10.
    EXPECT_EQ(rows("SELECT game, diff, player_id, score, at FROM side_bests ORDER BY game, player_id"),
              "2048 1 2 800 20 | 2048 1 3 600 30 | blocks 2 3 40 40 | ");
    // Two deals share the best time of 200, and the one with 90 moves beats the one with 99.
    EXPECT_EQ(rows("SELECT type, player_id, time, moves, at FROM solitaire_bests"), "1 2 200 90 7 | ");
    // Period 0 is the day and 3 is all time. Today's single game gives 1 with no win, while all
    // three games and the old win give 3 and 1.
    EXPECT_EQ(rows("SELECT period, games, wins FROM standings WHERE player_id = 2 AND period IN (0, 3) "
                   "ORDER BY period"),
              "0 1 0 | 3 3 1 | ");
    // The old tables must be gone after the move, not just emptied.
    EXPECT_EQ(rows("SELECT name FROM sqlite_master WHERE name IN ('side_scores', 'solitaire_results', "
                   "'online_games', 'game_reports')"),
              "");

    // The ranks read the moved bests at once.
    for (int i = 0; i < 2; ++i) api.Handle("user_data", {{"action", "registerUser"}});
    // The two registrations above have to yield ids 2 and 3, the players that the old rows name.
    const auto profile = nlohmann::json::parse(
        *api.Handle("user_data", {{"action", "getUserData"}, {"id", "3"}}).envelope.data);
    // At size 1 player 3's 600 stands behind player 2's 800. In the other game player 3 has the
    // only score, at size 2, and so leads it.
    EXPECT_EQ(profile["2048_position1"], 2);
    EXPECT_EQ(profile["2048_leader1"], 800);
    EXPECT_EQ(profile["blocks_position2"], 1);
}

}  // namespace
