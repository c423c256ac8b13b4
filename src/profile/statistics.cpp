// Booking the start and the result of every kind of game: the statistics rows, the progress counters, the
// quest ladder and the reports to the server.

#include <cmath>
#include <map>
#include <stdexcept>

#include "data/data_manager.h"
#include "data/metrics_types.h"
#include "engine/log.h"
#include "engine/world.h"
#include "profile/player_data.h"

namespace tarvik {

namespace {

// The row of one game in a statistics table, made with every counter 0 when the table has none. Two rows of
// the same game make the booking fail before it changes anything.
template <class Row>
std::shared_ptr<Row> StatsRow(DataManager& metrics, int gameTypeId) {
    std::map<int, std::shared_ptr<Row>> byGame;
    for (const auto& row : metrics.GetTableData<Row>()) {
        // emplace refuses a key that is already there, which is how a duplicate is found. The
        // whole table is checked, so a doubled row of another game also stops this booking.
        if (!byGame.emplace(row->dict_gametype_id, row).second)
            throw std::runtime_error(std::string(Row::kTable) + " holds two rows of game " +
                                     std::to_string(row->dict_gametype_id));
    }
    if (auto found = byGame.find(gameTypeId); found != byGame.end()) return found->second;
    // The new row enters the table before the caller has counted anything in it; callers change
    // the returned row and then pass it to UpdateRowData, inside their own transaction.
    auto row = std::make_shared<Row>();
    row->dict_gametype_id = gameTypeId;
    metrics.AddRowData(row);
    return row;
}

std::string Decimal(std::int64_t value) {
    return std::to_string(value);
}

// A won game moves a quest of wins, of wins or draws, or of a run of them.
void CountWin(PlayerData& player, const DictTypes::achievements& quest) {
    switch (static_cast<QuestType>(quest.type)) {
        case QuestType::WinOrDraw:
        case QuestType::Win:
        case QuestType::WinOrDrawStreak:
            player.recordAction(quest.type, 1);
            break;
        default:
            break;
    }
}

// A drawn game moves a quest of wins or draws, or of a run of them.
void CountDraw(PlayerData& player, const DictTypes::achievements& quest) {
    if (quest.type == static_cast<int>(QuestType::WinOrDraw) ||
        quest.type == static_cast<int>(QuestType::WinOrDrawStreak))
        player.recordAction(quest.type, 1);
}

// A lost game sets the progress of the quests of wins or draws back to 0.
void CountLoss(PlayerData& player) {
    // Both calls are made without looking at the quest, because recordAction ignores a type that
    // isn't the current quest's. The `true` replaces the progress with 0 instead of adding to it,
    // and that path doesn't schedule the progress window.
    player.recordAction(QuestType::WinOrDraw, 0, true);
    player.recordAction(QuestType::WinOrDrawStreak, 0, true);
}

}  // namespace

void PlayerData::SendGameStart(bool network, bool solitaire, std::optional<bool> isBot) {
    const auto registered = static_cast<std::int64_t>(Metrics().GetVariable("registered").number);
    // Whole seconds from the registration to now; both values are cut to integers before the
    // subtraction.
    const auto delta = static_cast<std::int32_t>(static_cast<std::int64_t>(std::floor(Now())) - registered);
    RequestData fields{{"id", Decimal(id)},
                       {"difficulty", Decimal(gameTypeDiffLevel)},
                       {"game_type", Decimal(gameTypeID)},
                       {"players_count", Decimal(solitaire ? 1 : playersCount)},
                       {"is_network", network ? "1" : "0"},
                       {"is_solitaire", solitaire ? "1" : "0"}};
    // The field is left out when the caller doesn't say whether the opponent is a bot, which keeps
    // "unknown" apart from "0".
    if (isBot) fields.Set("is_bot", *isBot ? "1" : "0");
    fields.Set("delta_register", Decimal(delta));
    Send("game_stats", fields, false);
}

void PlayerData::singleGameStarted() {
    DataManager& metrics = Metrics();
    DataManager::Transaction transaction(metrics);
    // The lobby's bot game is booked as an online game at its end, and the lobby has already counted its
    // start; counting it here too would leave a start without a result, booked as a loss at the next start.
    if (!is_network) {
        auto row = StatsRow<MetricsTypes::single_stats>(metrics, gameTypeID);
        row->games += 1;
        metrics.UpdateRowData(row);
        if (playersCount == 4) recordAction(QuestType::FourSeatStart, 1);
    }
    transaction.Commit();
    // The report goes out for both values of is_network, after the local booking has been
    // committed. A duplicate statistics row throws earlier, so no start is reported for a booking
    // that failed.
    SendGameStart(is_network, false, std::nullopt);
}

// Writes no statistics row: only the four-seat quest can move here. The inner block ends the
// transaction before the report is sent.
void PlayerData::networkGameStarted(bool isBotGame) {
    {
        DataManager::Transaction transaction(Metrics());
        if (playersCount == 4) recordAction(QuestType::FourSeatStart, 1);
        transaction.Commit();
    }
    SendGameStart(true, false, isBotGame);
}

void PlayerData::solitaireGameStarted() {
    SendGameStart(false, true, std::nullopt);
}

void PlayerData::singleGameWon() {
    DataManager& metrics = Metrics();
    DataManager::Transaction transaction(metrics);
    // Fetched before the first recordAction, so that a throw over duplicate rows comes before any
    // quest progress is written. The transactions that recordAction opens are nested in the one
    // above.
    auto row = StatsRow<MetricsTypes::single_stats>(metrics, gameTypeID);
    if (playersCount == 4) recordAction(QuestType::FourSeatWin, 1);
    row->wins += 1;
    bool trophy = false;
    if (gameTypeID == 4) {
        // The progress runs from 0 to 19: the 19th win stores 19, the 20th stores 0 and earns the
        // trophy, and the 40th does so again.
        metrics.SetVariable("joker_progress", row->wins % 20);
        trophy = row->wins > 0 && row->wins % 20 == 0;
    }
    // The run of wins is set back only by singleGameLose; a draw neither lengthens nor breaks it.
    row->winrow += 1;
    if (row->winrow > row->best) row->best = row->winrow;
    metrics.UpdateRowData(row);

    // Read after the four-seat action, which may itself have raised the level, so the win can also
    // count for the quest that follows. From here on this one copy is used: if CountWin raises the
    // level, the two checks below still see the old type and don't count the win again.
    const auto quest = getCurrentQuest();
    CountWin(*this, quest);
    engine::Debug("LEVEL CONDITIONS :{} === {}", quest.type, quest.game_type);
    if (quest.type == static_cast<int>(QuestType::WinVariant) && quest.game_type == gameTypeID)
        recordAction(QuestType::WinVariant, 1);
    // The quest's difficulty is an upper bound: a quest with 3 accepts wins at 3 and at lower
    // numbers.
    if (quest.type == static_cast<int>(QuestType::WinAtDifficulty) && quest.difficulty >= gameTypeDiffLevel)
        recordAction(QuestType::WinAtDifficulty, 1);
    transaction.Commit();
    // Sent only after the commit, so a booking that fails midway asks for no trophy.
    if (trophy) Send("lobby", {{"id", Decimal(id)}, {"action", "addTrophy"}, {"trophy_id", "4"}}, false);
}

void PlayerData::singleGameNeutral() {
    DataManager& metrics = Metrics();
    DataManager::Transaction transaction(metrics);
    auto row = StatsRow<MetricsTypes::single_stats>(metrics, gameTypeID);
    row->neutrals += 1;
    metrics.UpdateRowData(row);
    const auto quest = getCurrentQuest();
    CountDraw(*this, quest);
    transaction.Commit();
}

void PlayerData::singleGameLose() {
    DataManager& metrics = Metrics();
    DataManager::Transaction transaction(metrics);
    auto row = StatsRow<MetricsTypes::single_stats>(metrics, gameTypeID);
    row->loses += 1;
    row->winrow = 0;
    metrics.UpdateRowData(row);
    CountLoss(*this);
    transaction.Commit();
}

void PlayerData::networkGameWon() {
    {
        DataManager::Transaction transaction(Metrics());
        recordAction(QuestType::OnlineWin, 1);
        if (playersCount == 4) recordAction(QuestType::FourSeatWin, 1);
        // Read after the two actions above, so a level they raised is already visible and this win
        // may also move the new quest.
        const auto quest = getCurrentQuest();
        CountWin(*this, quest);
        transaction.Commit();
    }
    Send("lobby", {{"action", "iWinNetworkGame"}, {"id", Decimal(id)}, {"lobby_id", Decimal(lobbyId)}}, true);
}

// Opens no transaction of its own, since the single possible change is made by recordAction, which
// brings one.
void PlayerData::networkGameNeutral() {
    const auto quest = getCurrentQuest();
    CountDraw(*this, quest);
}

void PlayerData::networkGameLose() {
    DataManager::Transaction transaction(Metrics());
    CountLoss(*this);
    transaction.Commit();
}

std::int32_t PlayerData::solitaireWon(int movesNumber, int secondSpent) {
    DataManager& metrics = Metrics();
    DataManager::Transaction transaction(metrics);
    auto row = StatsRow<MetricsTypes::solitaire_stats>(metrics, gameTypeID);
    row->wins += 1;
    // A stored 0 means no record yet, so the first win sets it. With 0 stored, 95 seconds becomes
    // the best; a later 120 leaves it at 95. Moves follow the same rule.
    if (secondSpent < row->best_time || row->best_time == 0) row->best_time = secondSpent;
    if (movesNumber < row->best_moves || row->best_moves == 0) row->best_moves = movesNumber;
    metrics.UpdateRowData(row);

    int total = 0;
    // Summed over the solitaire rows of all games, and after UpdateRowData, so that the win just
    // booked is included. A total of 9 stores progress 9; a total of 10 stores 0 and earns the
    // trophy.
    for (const auto& each : metrics.GetTableData<MetricsTypes::solitaire_stats>()) total += each->wins;
    metrics.SetVariable("solitaire_progress", total % 10);
    const bool trophy = total > 0 && total % 10 == 0;

    const auto quest = getCurrentQuest();
    engine::Debug("LEVEL SOLITAIRE CONDITIONS :{} === {}", quest.type, quest.game_type);
    if (quest.type == static_cast<int>(QuestType::SolitaireWin) && quest.game_type == gameTypeID)
        recordAction(QuestType::SolitaireWin, 1);

    MetricsTypes::solitaire_log log;
    log.dict_gametype_id = gameTypeID;
    log.difficulty = gameTypeDiffLevel;
    log.date = static_cast<std::int32_t>(std::floor(Now()));
    log.moves = movesNumber;
    log.time = secondSpent;
    // The log row's id is returned to the caller, so it has to be taken from this call before the
    // commit.
    const std::int32_t logId = metrics.AddRowData(log);
    transaction.Commit();
    if (trophy) Send("lobby", {{"id", Decimal(id)}, {"action", "addTrophy"}, {"trophy_id", "5"}}, false);
    return logId;
}

void PlayerData::otherGameStart() {
    DataManager& metrics = Metrics();
    {
        DataManager::Transaction transaction(metrics);
        auto row = StatsRow<MetricsTypes::other_stats>(metrics, gameTypeID);
        row->games += 1;
        metrics.UpdateRowData(row);
        if (gameTypeID == 1) recordAction(QuestType::Game2048Started, 1);
        transaction.Commit();
    }
    // The kind passed here, 4 or 5, makes sendGameStat report that game's own difficulty in place
    // of gameTypeDiffLevel. Other ids are counted locally and not reported.
    if (gameTypeID == 1) sendGameStat(4);
    if (gameTypeID == 2) sendGameStat(5);
}

void PlayerData::otherGameOver(bool isWin, int scoreValue, int secondSpent) {
    DataManager& metrics = Metrics();
    {
        DataManager::Transaction transaction(metrics);
        auto row = StatsRow<MetricsTypes::other_stats>(metrics, gameTypeID);
        if (isWin) row->wins += 1;
        // The best score is independent of the outcome: a lost game can raise it too.
        if (scoreValue > row->best) row->best = scoreValue;
        metrics.UpdateRowData(row);
        MetricsTypes::other_log log;
        log.date = static_cast<std::int32_t>(std::floor(Now()));
        log.dict_gametype_id = gameTypeID;
        // Each of the two games keeps its difficulty in a separate field; ids other than 2 are
        // logged with the 2048 one.
        log.difficulty = gameTypeID == 2 ? gameBlocksDiffLevel : game2048DiffLevel;
        log.time = secondSpent;
        log.points = scoreValue;
        metrics.AddRowData(log);
        transaction.Commit();
    }
    // Games with other ids end here: their row and log entry are already committed, and nothing is
    // sent.
    if (gameTypeID != 1 && gameTypeID != 2) return;
    const bool is2048 = gameTypeID == 1;
    Send("user_data",
         {{"action", is2048 ? "send2048stat" : "sendBlocksStat"},
          {"id", Decimal(id)},
          {"diff", Decimal(is2048 ? game2048DiffLevel : gameBlocksDiffLevel)},
          {"score", Decimal(scoreValue)}},
         true);
}

void PlayerData::sendGameStat(int kind) {
    int gameId = gameTypeID;
    int diff = gameTypeDiffLevel;
    // Kind 2 sends the number of players as "game_id" in place of the game's id. Kinds other than
    // 2, 4 and 5 keep both defaults.
    if (kind == 2) gameId = playersCount;
    if (kind == 4) diff = game2048DiffLevel;
    if (kind == 5) diff = gameBlocksDiffLevel;
    // The hook takes precedence when it is set; otherwise the device port supplies the version.
    const auto version = hooks.gameVersion ? hooks.gameVersion() : GetWorld().GetPorts().device->Version();
    Send("user_data",
         {{"action", "gameStartStats"},
          {"id", Decimal(id)},
          {"game_version", version},
          {"game_id", Decimal(gameId)},
          {"game_type", Decimal(kind)},
          {"game_diff", Decimal(diff)}},
         true);
}

}  // namespace tarvik
