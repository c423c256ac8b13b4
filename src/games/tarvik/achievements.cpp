/*
 * Follows one quest through a card game and tells the host at the end how it went.
 * SetCurrentAchievement loads the quest and clears the tallies, the checks read the hand of seat
 * 1, and the result calls turn the tallies into RecordAction calls. The offline calls first ask
 * Applies whether the table fits the quest; the online ones skip that.
 */
#include "games/tarvik/achievements.h"

#include "engine/log.h"
#include "games/tarvik/game_manager.h"

namespace tarvik {

void Achievements::SetCurrentAchievement() {
    // Without a game manager the previous quest stays, though the tallies are still cleared.
    if (gameManager) quest = gameManager->Host().CurrentQuest();
    playerGrabs = 0;
    opponentGrabsBecauseOfPlayer = 0;
    playerNoTrumps = true;
    gotRequiredCards = false;
    engine::Debug("SetCurrentAchievement");
    engine::Debug("Ach type: {}", quest.type);
    engine::Debug("Ach id: {}", quest.id);
}

bool Achievements::Applies() const {
    if (!gameManager) return false;
    const Rules& rules = gameManager->table.rules;
    // Zero means no restriction: difficulty 0 with gameType 2 fits every difficulty, but only the
    // variant numbered 2.
    return (quest.difficulty == 0 || quest.difficulty == rules.difficulty) &&
           (quest.gameType == 0 || quest.gameType == static_cast<int>(rules.variant));
}

// Needs gameManager set, which both callers ensure. Each flag changes in one direction only, so
// what a hand showed once counts until the next SetCurrentAchievement.
void Achievements::CheckHand() {
    const TableState& table = gameManager->table;
    const auto& hand = table.Seat(1).cards;
    bool anyTrump = false;
    int ofRank = 0;
    int trumps = 0;
    for (int id : hand) {
        if (table.IsTrump(id)) {
            anyTrump = true;
            ++trumps;
        }
        // cardType is two above the card's value: a quest for 14 counts cards of value 12.
        if (table.Card(id).value + 2 == quest.cardType) ++ofRank;
    }
    if (playerNoTrumps && anyTrump) playerNoTrumps = false;
    // The cards must be held together: with number 3, two at one check and one at another do not
    // count.
    if (quest.type == 4 && ofRank >= quest.number) gotRequiredCards = true;
    if (quest.type == 5 && trumps >= quest.number) gotRequiredCards = true;
}

void Achievements::CheckAchievement() {
    if (Applies()) CheckHand();
}

void Achievements::CheckAchievementOnline() {
    if (gameManager) CheckHand();
}

void Achievements::Report(int loser, int winner, bool online) {
    TableHost& host = gameManager->Host();
    // Weaker than winning: with loser 3 and winner 2, seat 1 has not lost but is not the winner
    // either.
    const bool notLoser = loser != 1;
    const bool isWinner = winner == 1;
    switch (quest.type) {
        case 4:
            if (notLoser && gotRequiredCards) host.RecordAction(4, quest.cardType);
            break;
        case 5:
            if (notLoser && gotRequiredCards) host.RecordAction(5, 1);
            break;
        case 6:
            if (isWinner) host.RecordAction(6, playerGrabs);
            break;
        case 7:
            if (notLoser) host.RecordAction(7, playerGrabs);
            break;
        case 8:
            if (playerGrabs == 0) host.RecordAction(8, 0);
            break;
        case 9:
            host.RecordAction(9, opponentGrabsBecauseOfPlayer);
            break;
        case 10:
            if (!online && notLoser && playerNoTrumps) host.RecordAction(10, 0);
            break;
        case 11:
            if (!online && isWinner && playerNoTrumps) host.RecordAction(11, 0);
            break;
        default:
            break;
    }
}

void Achievements::AfterGameResultsAndAnalyze(int loser, int winner) {
    if (gameManager && Applies()) Report(loser, winner, false);
}

void Achievements::AfterGameResultsAndAnalyzeOnline(int loser, int winner) {
    engine::Debug("AfterGameResultsAndAnalyzeOnline");
    engine::Debug("AchEnd Type: {}", quest.type);
    engine::Debug("AchEnd Winner: {}", winner);
    engine::Debug("AchEnd Loser: {}", loser);
    if (gameManager) Report(loser, winner, true);
}

}  // namespace tarvik
