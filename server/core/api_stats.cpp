// The game reports and what is computed from them: online games, side-game and solitaire records,
// the leaderboards; and the feedback form.

#include <algorithm>
#include <vector>

#include "server/core/api_internal.h"
#include "server/core/schedule.h"

namespace server::detail {

namespace {

// Caps the rows of a board and also fixes the depth of the tie cut: the query is bound to this
// value less one, so both move together when it changes.
constexpr int kLeaderboardRows = 100;
// The player's own row can be added after these, so a solitaire reply holds up to seven rows.
constexpr int kBestResults = 6;

// Takes the rows of one period's current start, finishes the order in memory where the index
// leaves ties, then cuts and numbers them.
Json Board(Context& c, Period period) {
    struct Row {
        std::int64_t player, games, wins, cups, level, division, avatar;
        std::string name;
        std::int64_t Rate() const {
            // Adding half of games rounds to the nearest percent: 2 wins in 3 games give (200 + 1)
            // / 3 = 67. Games and wins are added separately, so a row may have more wins than
            // games, hence the cap at 100, and a row with no games gives 0 instead of dividing by
            // zero.
            return games > 0 ? std::min<std::int64_t>(100, (wins * 100 + games / 2) / games) : 0;
        }
    };
    // The index gives the rows by wins; only the ties at the hundredth row's wins need sorting further.
    SQLite::Statement query(
        c.db,
        "SELECT s.player_id, s.games, s.wins, s.cups, p.level, p.division, p.avatar, p.name "
        "FROM standings s JOIN players p ON p.id = s.player_id WHERE s.period = ? AND "
        "s.start = ? AND (s.games > 0 OR s.wins > 0) AND s.wins >= COALESCE((SELECT wins "
        "FROM standings WHERE period = ?1 AND start = ?2 AND (games > 0 OR wins > 0) "
        "ORDER BY wins DESC LIMIT 1 OFFSET ?3), 0) ORDER BY s.wins DESC");
    query.bind(1, static_cast<int>(period));
    query.bind(2, PeriodStart(period, c.now));
    // An offset of 99 lands on the hundredth row. If places 98 to 105 all have 12 wins, the limit
    // is 12 and 105 rows come back. With fewer than a hundred rows the subquery finds nothing,
    // COALESCE gives 0 and every row of the period with games or wins is read.
    query.bind(3, kLeaderboardRows - 1);
    std::vector<Row> rows;
    while (query.executeStep())
        rows.push_back({query.getColumn(0).getInt64(), query.getColumn(1).getInt64(),
                        query.getColumn(2).getInt64(), query.getColumn(3).getInt64(),
                        query.getColumn(4).getInt64(), query.getColumn(5).getInt64(),
                        query.getColumn(6).getInt64(), query.getColumn(7).getString()});
    // The player id comes last so that no two rows compare equal and the order is the same on each
    // request. With 100 wins each, 200 and 201 games both round to 50 percent, and the row with
    // 200 games goes first.
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        if (a.wins != b.wins) return a.wins > b.wins;
        if (a.Rate() != b.Rate()) return a.Rate() > b.Rate();
        if (a.games != b.games) return a.games < b.games;
        return a.player < b.player;
    });
    if (rows.size() > kLeaderboardRows) rows.resize(kLeaderboardRows);
    Json board = Json::array();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        Json out;
        out["position"] = std::to_string(i + 1);
        out["name"] = row.name;
        out["level"] = std::to_string(row.level);
        out["games"] = std::to_string(row.games);
        out["wins"] = std::to_string(row.wins);
        out["winrate"] = std::to_string(row.Rate());
        out["cups"] = std::to_string(row.cups);
        out["division"] = std::to_string(row.division);
        out["avatar"] = std::to_string(row.avatar);
        out["player_id"] = std::to_string(row.player);
        board.push_back(std::move(out));
    }
    return board;
}

}  // namespace

// Adds the given amounts to the player's row in each of the four periods. The amounts are
// increments, not totals, so calling twice for one event counts it twice.
void AddToStandings(Context& c, std::int64_t playerId, int games, int wins, int cups) {
    for (const auto period : {Period::Day, Period::Week, Period::Month, Period::Total}) {
        // Board looks rows up by this same start, so both must derive it in the same way. The
        // delete compares with a strict less-than, which leaves the current rows alone.
        const std::int64_t start = PeriodStart(period, c.now);
        // A period that has ended is shown no more.
        Exec(c.db, "DELETE FROM standings WHERE period = ? AND start < ?", static_cast<int>(period), start);
        Exec(c.db,
             "INSERT INTO standings(period, start, player_id, games, wins, cups) VALUES(?, ?, ?, ?, ?, ?) "
             "ON CONFLICT(period, start, player_id) DO UPDATE SET games = games + excluded.games, "
             "wins = wins + excluded.wins, cups = cups + excluded.cups",
             static_cast<int>(period), start, playerId, games, wins, cups);
    }
}

// Counts the game when it starts, with no win yet; a win has to be added by a separate call with
// games at 0, or the game would be counted twice.
void CountOnlineGame(Context& c, std::int64_t playerId) {
    AddToStandings(c, playerId, 1, 0, 0);
    Exec(c.db, "UPDATE players SET division_games = division_games + 1 WHERE id = ?", playerId);
}

// A start report counts an online game or nothing; like the game-start report it is kept no further.
Json GameStats(Context& c) {
    const std::int64_t player = c.PlayerId();
    // The values of these reads are dropped; the calls stay for the bounds they pass.
    c.Int("difficulty", 0, 100);
    c.Int("game_type", 0, 1000);
    c.Int("players_count", 0, 4);
    const std::int64_t network = c.Int("is_network", 0, 1);
    c.Int("is_solitaire", 0, 1);
    c.IntOr("is_bot", 0, 1, 0);
    c.IntOr("delta_register", INT32_MIN, INT32_MAX, 0);
    // Only the lobby's report of an online start carries "is_bot"; the table's own start report of the
    // same game (the bot game is played at the single-player table) must not count it twice.
    if (network == 1 && c.Has("is_bot")) CountOnlineGame(c, player);
    return Json::object();
}

// A game's start is checked and kept no further: nothing that is shown reads it, and a row a start
// would grow the file with every game played.
Json GameStartStats(Context& c) {
    c.PlayerId();
    c.Int("game_type", 1, 5);
    c.Int("game_id", 0, 1000);
    c.Int("game_diff", 0, 100);
    c.TextOr("game_version", 64);
    return Json::object();
}

// Only each player's best of a game and board size is kept: that is all the ranks show.
Json SideGameScore(Context& c, std::string_view game) {
    const std::int64_t player = c.PlayerId();
    const std::int64_t diff = c.Int("diff", 0, 100);
    const std::int64_t score = c.Int("score", 0, INT64_C(1000000000000));
    std::string name(game);
    // Only a strictly higher score replaces the row: with 500 stored, another 500 keeps the older
    // time and 501 takes its place.
    Exec(c.db,
         "INSERT INTO side_bests(game, diff, player_id, score, at) VALUES(?, ?, ?, ?, ?) "
         "ON CONFLICT(game, diff, player_id) DO UPDATE SET score = excluded.score, at = excluded.at "
         "WHERE excluded.score > side_bests.score",
         name, diff, player, score, c.now);
    // The name is moved only here, after the statement above has used it. The callback holds its
    // own values and a reference to the ranks, not to the context. It offers every score,
    // including those that did not beat the stored one.
    c.afterCommit.emplace_back([&ranks = c.ranks, name = std::move(name), diff, player, score] {
        ranks.Offer(name, diff, player, score);
    });
    return Json::object();
}

namespace {

// Reads columns by number, so it depends on the order in kColumns, and the statement must already
// stand on a row.
Json BestResultRow(SQLite::Statement& query, std::int64_t position) {
    Json row;
    row["player_id"] = std::to_string(query.getColumn(0).getInt64());
    row["name"] = query.getColumn(1).getString();
    row["level_new"] = query.getColumn(2).getInt64();
    row["position"] = position;
    row["date"] = query.getColumn(3).getInt64();
    row["moves"] = query.getColumn(4).getInt64();
    row["time"] = query.getColumn(5).getInt64();
    return row;
}

}  // namespace

// Each player's best deal of a solitaire is kept (shortest time, then fewest moves, then earliest).
Json SolitaireStat(Context& c) {
    const std::int64_t player = c.PlayerId();
    const std::int64_t time = c.Int("time", 0, 100000000);
    const std::int64_t moves = c.Int("moves", 0, 100000000);
    const std::int64_t type = c.Int("type", 0, 1000);
    // The pairs compare time first, then moves: 90 with 40 moves beats 90 with 45, and 89 with 200
    // moves beats both. An equal result leaves the stored row and its date as they were.
    Exec(c.db,
         "INSERT INTO solitaire_bests(type, player_id, time, moves, at) VALUES(?, ?, ?, ?, ?) "
         "ON CONFLICT(type, player_id) DO UPDATE SET time = excluded.time, moves = excluded.moves, "
         "at = excluded.at WHERE (excluded.time, excluded.moves) < (solitaire_bests.time, "
         "solitaire_bests.moves)",
         type, player, time, moves, c.now);

    constexpr const char* kColumns =
        "SELECT r.player_id, p.name, p.level, r.at, r.moves, r.time FROM solitaire_bests r "
        "JOIN players p ON p.id = r.player_id WHERE r.type = ? ";
    SQLite::Statement first(c.db, std::string(kColumns) +
                                      "ORDER BY r.time, r.moves, r.at, r.player_id LIMIT " +
                                      std::to_string(kBestResults));
    BindAll(first, type);
    Json best = Json::array();
    bool listed = false;
    while (first.executeStep()) {
        listed = listed || first.getColumn(0).getInt64() == player;
        best.push_back(BestResultRow(first, static_cast<std::int64_t>(best.size()) + 1));
    }
    // A player outside the first rows is added at the end with the true position. The upsert above
    // has already made sure that a row of this type exists for them.
    if (!listed) {
        SQLite::Statement own(c.db, std::string(kColumns) + "AND r.player_id = ?");
        BindAll(own, type, player);
        own.executeStep();
        // Compares by the same four values, in the same order, as the list's ORDER BY; if they
        // differed, positions would contradict the list. With 11 rows ahead the position is 12.
        const std::int64_t ahead = QueryInt(
            c.db,
            "SELECT COUNT(*) FROM solitaire_bests b, solitaire_bests o WHERE o.type = ?1 AND o.player_id = "
            "?2 "
            "AND b.type = ?1 AND (b.time, b.moves, b.at, b.player_id) < (o.time, o.moves, o.at, o.player_id)",
            type, player);
        best.push_back(BestResultRow(own, ahead + 1));
    }
    Json data;
    data["best_results"] = std::move(best);
    return data;
}

Json GetLeaderboards(Context& c) {
    c.PlayerId();
    Json data;
    data["day"] = Board(c, Period::Day);
    data["week"] = Board(c, Period::Week);
    data["month"] = Board(c, Period::Month);
    data["total"] = Board(c, Period::Total);
    return data;
}

Json Feedback(Context& c) {
    const std::int64_t player = c.Int("player_id", 1, INT32_MAX);
    if (QueryInt(c.db, "SELECT COUNT(*) FROM players WHERE id = ?", player) == 0)
        throw BadInput("unknown player");
    // With exceptions off, malformed text becomes a discarded value, which is no array and so ends
    // in the same BadInput as a wrong shape.
    const auto answers = Json::parse(c.TextOr("answers", 64), nullptr, false);
    // The integer test is needed because 1.0 compares equal to 1; [1,0,1,1,0] passes, while
    // [1.0,0,1,1,0] does not.
    const bool valid = answers.is_array() && answers.size() == 5 &&
                       std::all_of(answers.begin(), answers.end(), [](const Json& answer) {
                           return answer.is_number_integer() && (answer == 0 || answer == 1);
                       });
    if (!valid) throw BadInput("\"answers\" must be an array of five 0 or 1");
    Exec(c.db, "INSERT INTO feedback(player_id, answers, game_version, at) VALUES(?, ?, ?, ?)", player,
         Dump(answers), c.TextOr("game_version", 64), c.now);
    return Json::object();
}

}  // namespace server::detail
