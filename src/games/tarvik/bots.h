// The bots of the Tarvik table: for the seat to move, one decision by fixed lists with percentage
// draws (an integer 1..100 compared with the percentage, drawn only when its step is reached).
#pragma once

#include <optional>
#include <vector>

#include "games/tarvik/rules.h"

namespace tarvik {

inline constexpr int kAnyValue = 20;  // a value limit of 20 admits every value, 100 included

// One decision for the mover: an attack or throw-in card, a pass, a beat, a transfer or a take.
// None when the mover has nothing to decide (the game is over, or no unbeaten card to defend). With no
// free slot a bot passes.
std::optional<Move> BotMove(const TableState& table, const RandomInt& draw);

// The pickers, over the mover's hand as the bot sees it (in variant 9, defending, the open top card
// is appended). Exposed for the table's hints and for tests; -1 means none.
class BotView {
  public:
    BotView(const TableState& table, std::vector<int> hand);
    // The mover's view: its hand, plus the open top card when `withTopCard` and the variant has one.
    static BotView ForMover(const TableState& table, bool withTopCard);

    const std::vector<int>& Hand() const { return hand_; }

    int GetMinimalCard(int cardToBeat, bool useSuit, int maxCardValue) const;
    int GetMinimalCardWhichOpponentsDoNotHave(int cardToBeat, bool useSuit, int maxCardValue) const;
    int GetSameValueTrump(int cardToBeat, int maxCardValue) const;
    // cardValue: a rank, or none for every rank.
    int FindMinimalUnbeatableCard(int maxCardValue, std::optional<int> cardValue, bool useOnlySuits) const;
    int FindMinimalUnbeatableCardAsOnTheTable(int maxCardValue, bool useOnlySuits) const;
    int FindSameMinimalCardAsOnTheTable(int maxCardValue, bool useSuits, bool useOnlySuits) const;
    int Get2OrMoreCardsWOSuits(int maxCardValue) const;
    int Get2OrMoreCardsAsOnTheTable(int maxCardValue, bool useSuit) const;
    int GetSameValueRanomdCardAsOnTheTable() const;
    bool CanBeatCardsOnTable(bool withoutSuits) const;
    bool OnlyTrumps() const;
    bool MoreTrumpsThanRegularCards() const;
    int HowMuchTrumpsOnHands() const;
    bool CanNotTransferIn2PlayerGame() const;

  private:
    const TableState& table_;
    std::vector<int> hand_;
    int mover_;
};

}  // namespace tarvik
