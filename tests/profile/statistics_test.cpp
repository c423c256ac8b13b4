/*
 * Checks what the player books for card games, solitaires and side games, and what it reports to
 * the server about them. A test picks the variant through gameTypeID, calls the start or result
 * methods, then compares the statistics row, the quest's progress and the requests sent. Starts
 * and results are booked by separate calls, and a game started without a result counts as lost at
 * the next start of the application. Rows added up front bring a total close to the point under
 * test.
 */
#include "profile/profile_fixture.h"

using namespace tarvik;
using namespace tarvik::testing;

namespace {

// Runs the start in the constructor, so rows that a test adds afterwards are not touched by the
// start's booking of unfinished games. The default quest is a streak of 50, far enough away that
// no test completes it.
struct Booking : ProfileFixture {
    Booking(std::vector<DictTypes::achievements> quests = {{.id = 1, .type = 1, .number = 50}})
        : ProfileFixture(std::move(quests)) {
        Step();
    }
};

}  // namespace

TEST(Statistics, RunsOfWinsAndTheFirstWinOfAVariant) {
    Booking f;
    f.player->gameTypeID = 3;
    f.player->singleGameWon();
    auto row = f.Stats(3);
    ASSERT_TRUE(row);
    // A result alone doesn't count a game; that is done by singleGameStarted, which this test
    // never calls.
    EXPECT_EQ(row->games, 0);
    EXPECT_EQ(row->wins, 1);
    EXPECT_EQ(row->winrow, 1);
    EXPECT_EQ(row->best, 1);
    f.player->singleGameWon();
    f.player->singleGameWon();
    f.player->singleGameNeutral();
    f.player->singleGameLose();
    f.player->singleGameWon();
    row = f.Stats(3);
    // Three wins in a row set best to 3; the loss ends that run, and the last win begins a new one
    // at 1 without touching best.
    EXPECT_EQ(row->winrow, 1);
    EXPECT_EQ(row->best, 3);
    EXPECT_EQ(row->neutrals, 1);
    EXPECT_EQ(row->loses, 1);
    EXPECT_EQ(f.Number("level_progress"), 1);  // the loss set the streak quest back to 0
}

TEST(Statistics, CardGameStartCountsAndReports) {
    Booking f;
    f.metrics->SetVariable("registered", 1766999000.0);
    f.player->id = 42;
    f.player->gameTypeID = 7;
    f.player->playersCount = 3;
    f.player->singleGameStarted();
    EXPECT_EQ(f.Stats(7)->games, 1);
    ASSERT_EQ(f.ports.http->sent.size(), 1u);
    const auto& sent = f.ports.http->sent[0];
    EXPECT_EQ(sent.url, f.http->host + "game_stats.php");
    // The delta is the device's time less the stored registration: 1767000000 - 1766999000 = 1000.
    const std::vector<std::pair<std::string, std::string>> expected{
        {"id", "42"},        {"difficulty", "4"},   {"game_type", "7"},        {"players_count", "3"},
        {"is_network", "0"}, {"is_solitaire", "0"}, {"delta_register", "1000"}};
    // Compares names, values and order together, so an added or moved field fails as well.
    EXPECT_EQ(sent.fields, expected);
}

// The lobby's bot game: started by the lobby as an online game, set up by the card table, finished as an
// online game. Its start must not linger in the bots' statistics as a game without a result.
TEST(Statistics, LobbyBotGameIsNotBookedAsALostGameAtTheNextStart) {
    Booking f;
    f.metrics->SetVariable("level_progress", 4);
    f.player->is_network = true;
    f.player->gameTypeID = 2;
    f.player->networkGameStarted(true);
    // With is_network set, this call still sends a report but must not raise the games count in
    // the bots' row.
    f.player->singleGameStarted();
    f.player->networkGameWon();
    EXPECT_EQ(f.Number("level_progress"), 5);
    auto row = f.Stats(2);
    // Either outcome is fine: no row was created, or one exists without a started game.
    EXPECT_TRUE(!row || row->games == 0);

    f.player->LoadAtStart();  // the next start of the application
    row = f.Stats(2);
    EXPECT_TRUE(!row || row->loses == 0);
    // Booking a lost game here would have set the streak back from 5 to 0.
    EXPECT_EQ(f.Number("level_progress"), 5);

    const auto starts = f.ports.http->sent;
    ASSERT_GE(starts.size(), 2u);
    EXPECT_EQ(FieldOf(starts[0], "is_bot"), "1");
    EXPECT_EQ(FieldOf(starts[1], "is_network"), "1");
}

TEST(Statistics, TwentiethJokerWinSendsOneTrophy) {
    Booking f;
    f.player->gameTypeID = 4;
    // With 19 wins stored, the first win below is the twentieth: the trophy goes out and progress
    // reads 0. The second win counts as 1 and sends nothing more.
    f.metrics->AddRowData(MetricsTypes::single_stats{.dict_gametype_id = 4, .games = 19, .wins = 19});
    f.player->singleGameWon();
    EXPECT_EQ(f.Number("joker_progress"), 0);
    f.player->singleGameWon();
    EXPECT_EQ(f.Number("joker_progress"), 1);
    ASSERT_EQ(f.Sent("addTrophy").size(), 1u);
    EXPECT_EQ(FieldOf(f.Sent("addTrophy")[0], "trophy_id"), "4");
}

TEST(Statistics, SolitaireWinsCountTogetherAndKeepTheBest) {
    Booking f({{.id = 1, .type = 17, .number = 9, .game_type = 2}});
    // The total runs over both variants: 6 + 3 stored wins and this one make ten, at which the
    // trophy is sent and the progress reads 0.
    f.metrics->AddRowData(MetricsTypes::solitaire_stats{.dict_gametype_id = 1, .wins = 6});
    f.metrics->AddRowData(
        MetricsTypes::solitaire_stats{.dict_gametype_id = 2, .wins = 3, .best_moves = 120, .best_time = 250});
    f.player->gameTypeID = 2;
    const auto logId = f.player->solitaireWon(95, 300);
    auto spider = f.metrics->Find<MetricsTypes::solitaire_stats>(
        [](const auto& row) { return row.dict_gametype_id == 2; });
    EXPECT_EQ(spider->wins, 4);
    // Lower is better for both records: 300 is slower than 250 and changes nothing, while 95 moves
    // beat 120.
    EXPECT_EQ(spider->best_time, 250);
    EXPECT_EQ(spider->best_moves, 95);
    EXPECT_EQ(f.Number("solitaire_progress"), 0);
    ASSERT_EQ(f.Sent("addTrophy").size(), 1u);
    EXPECT_EQ(FieldOf(f.Sent("addTrophy")[0], "trophy_id"), "5");
    EXPECT_EQ(f.Number("level_progress"), 1);
    // The log keeps this game's own figures, so its time is 300 even though the record stays at
    // 250.
    auto log = f.metrics->GetRowData<MetricsTypes::solitaire_log>(logId);
    EXPECT_EQ(log->moves, 95);
    EXPECT_EQ(log->time, 300);
}

TEST(Statistics, SideGamesBookScoreNotWinsOnALoss) {
    Booking f({{.id = 1, .type = 21, .number = 9}});
    f.player->gameTypeID = 1;
    f.player->game2048DiffLevel = 3;
    f.metrics->AddRowData(MetricsTypes::other_stats{.dict_gametype_id = 1, .games = 2, .best = 4000});
    f.player->otherGameStart();
    // A lost game still raises the best score, from 4000 to 5000, and moves the quest; just the
    // wins stay at 0.
    f.player->otherGameOver(false, 5000, 90);
    auto row =
        f.metrics->Find<MetricsTypes::other_stats>([](const auto& r) { return r.dict_gametype_id == 1; });
    EXPECT_EQ(row->games, 3);
    EXPECT_EQ(row->wins, 0);
    EXPECT_EQ(row->best, 5000);
    EXPECT_EQ(f.Number("level_progress"), 1);
    auto log = f.metrics->GetTableData<MetricsTypes::other_log>();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0]->points, 5000);
    EXPECT_EQ(log[0]->difficulty, 3);
    ASSERT_EQ(f.Sent("gameStartStats").size(), 1u);
    // The report numbers games in its own way: gameTypeID 1 is sent as 4, so the two must not be
    // mixed up.
    EXPECT_EQ(FieldOf(f.Sent("gameStartStats")[0], "game_type"), "4");
    EXPECT_EQ(FieldOf(f.Sent("gameStartStats")[0], "game_diff"), "3");
    ASSERT_EQ(f.Sent("send2048stat").size(), 1u);
    EXPECT_EQ(FieldOf(f.Sent("send2048stat")[0], "score"), "5000");
}

TEST(Statistics, OnlineStartReportCarriesThePlayerCount) {
    Booking f;
    f.player->gameTypeID = 2;
    f.player->playersCount = 4;
    f.player->sendGameStat(2);
    ASSERT_EQ(f.Sent("gameStartStats").size(), 1u);
    // Four can only be the player count here, since both the variant and the argument are 2.
    EXPECT_EQ(FieldOf(f.Sent("gameStartStats")[0], "game_id"), "4");
}

TEST(Statistics, TwoRowsOfOneGameFailBeforeAnyChange) {
    Booking f;
    f.metrics->AddRowData(MetricsTypes::single_stats{.dict_gametype_id = 1, .wins = 1});
    f.metrics->AddRowData(MetricsTypes::single_stats{.dict_gametype_id = 1, .wins = 2});
    // The ambiguity has to be noticed before anything is written: the wins still add up to 1 + 2
    // afterwards.
    EXPECT_THROW(f.player->singleGameWon(), std::runtime_error);
    int wins = 0;
    for (const auto& row : f.metrics->GetTableData<MetricsTypes::single_stats>()) wins += row->wins;
    EXPECT_EQ(wins, 3);
}
