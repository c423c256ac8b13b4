/*
 * Turns one table position into one move for the seat to act. BotMove checks the game state and
 * hands over to AttackPhase or BeatPhase. Each builds a BotView, a copy of the mover's hand beside
 * a reference to the table, and walks a fixed list of pickers until one returns a card id. A
 * picker answers -1 when nothing fits, which sends the list to its next step and, at the end,
 * becomes a pass or a take. Nothing here changes the table. Random numbers are drawn as steps are
 * reached, so reordering steps also changes later decisions.
 */
#include "games/tarvik/bots.h"

#include <algorithm>
#include <utility>

namespace tarvik {

namespace {

// A limit of kAnyValue or more switches the comparison off, which is how a value of 100 still
// passes. Below that the limit is inclusive: 9 passes a limit of 9 and fails a limit of 8.
bool Within(int value, int maxCardValue) {
    return maxCardValue >= kAnyValue || value <= maxCardValue;
}

// "p %": one integer draw 1..100 that succeeds when it is at most p.
bool Chance(const RandomInt& draw, int percent) {
    return draw(1, 101) <= percent;
}

}  // namespace

// The view owns its hand but holds the table by reference, so the table must outlive it. The mover
// is copied here: a view kept across a change of mover still treats the old seat as its own.
BotView::BotView(const TableState& table, std::vector<int> hand)
    : table_(table), hand_(std::move(hand)), mover_(table.mover) {}

BotView BotView::ForMover(const TableState& table, bool withTopCard) {
    std::vector<int> hand = table.Seat(table.mover).cards;
    if (const int top = OpenTopCard(table); withTopCard && top >= 0) hand.push_back(top);
    return BotView(table, std::move(hand));
}

namespace {

// Scans the accepted cards of a hand in order: a later one replaces the choice when `replaces(card,
// chosen)` holds.
template <class Pred, class Replaces>
int ScanChoice(const std::vector<int>& hand, Pred accept, Replaces replaces) {
    int choice = -1;
    for (int id : hand) {
        if (!accept(id)) continue;
        if (choice < 0 || replaces(id, choice)) choice = id;
    }
    return choice;
}

// A later candidate replaces the choice when it has the choice's suit and a lower value, or another
// suit and is no trump.
template <class Pred>
int SuitSwitchChoice(const TableState& table, const std::vector<int>& hand, Pred accept) {
    // This is not a plain minimum. With an accepted trump 6 followed by a plain 12, the 12 wins,
    // because a non-trump of another suit replaces the choice whatever its value; in the reverse
    // order the 12 stays.
    return ScanChoice(hand, accept, [&](int id, int choice) {
        const CardData& card = table.Card(id);
        const CardData& chosen = table.Card(choice);
        return (card.suit == chosen.suit && card.value < chosen.value) ||
               (card.suit != chosen.suit && !table.IsTrump(id));
    });
}

// A later candidate replaces the choice when it has the choice's suit and a lower value, or is no
// trump and has a lower value.
template <class Pred>
int LowValueChoice(const TableState& table, const std::vector<int>& hand, Pred accept) {
    // Value counts across suits here, so hand order matters: trump 6 then plain 8 keeps the 6,
    // while plain 8 then trump 6 keeps the 8, since a trump can replace only a higher card of its
    // own suit.
    return ScanChoice(hand, accept, [&](int id, int choice) {
        const CardData& card = table.Card(id);
        const CardData& chosen = table.Card(choice);
        return (card.suit == chosen.suit && card.value < chosen.value) ||
               (!table.IsTrump(id) && card.value < chosen.value);
    });
}

// Values held at least twice among the counted cards, in the order of their first appearance.
template <class Pred>
std::vector<std::pair<int, int>> RepeatedValues(const TableState& table, const std::vector<int>& hand,
                                                Pred counted) {
    std::vector<std::pair<int, int>> counts;  // value, count
    for (int id : hand) {
        if (!counted(id)) continue;
        const int value = table.Card(id).value;
        auto it = std::find_if(counts.begin(), counts.end(),
                               [&](const auto& entry) { return entry.first == value; });
        if (it == counts.end())
            counts.emplace_back(value, 1);
        else
            ++it->second;
    }
    std::erase_if(counts, [](const auto& entry) { return entry.second < 2; });
    return counts;
}

}  // namespace

int BotView::GetMinimalCard(int cardToBeat, bool useSuit, int maxCardValue) const {
    // Without a card to beat, every hand card is a candidate and neither useSuit nor maxCardValue
    // is looked at, so -1 comes back only for an empty hand. AttackPhaseFirstCard relies on this
    // for its last step.
    if (cardToBeat < 0) return LowValueChoice(table_, hand_, [](int) { return true; });
    const CardData& target = table_.Card(cardToBeat);
    return SuitSwitchChoice(table_, hand_, [&](int id) {
        const CardData& card = table_.Card(id);
        return Beats(card, target, table_.deck.trump, table_.rules.variant) &&
               Within(card.value, maxCardValue) && (useSuit || !table_.IsTrump(id));
    });
}

int BotView::GetMinimalCardWhichOpponentsDoNotHave(int cardToBeat, bool useSuit, int maxCardValue) const {
    const CardData& target = table_.Card(cardToBeat);
    // Reads the real hands of the other seats, in any suit, so BeatAlgo uses this picker only when
    // KnowsAllHands holds. One opposing 9 rules out every 9 of the mover, since a beating card's
    // rank on the table lets others throw in the same rank.
    auto othersHold = [&](int value) {
        for (int seat = 1; seat <= table_.Seats(); ++seat) {
            if (seat == mover_) continue;
            for (int id : table_.Seat(seat).cards)
                if (table_.Card(id).value == value) return true;
        }
        return false;
    };
    return SuitSwitchChoice(table_, hand_, [&](int id) {
        const CardData& card = table_.Card(id);
        return Beats(card, target, table_.deck.trump, table_.rules.variant) &&
               Within(card.value, maxCardValue) && (useSuit || !table_.IsTrump(id)) &&
               !othersHold(card.value);
    });
}

// Matches rank and trump without asking Beats, so the caller must make sure that an equal-ranked
// trump is an answer. BeatAlgo reaches this call only for a plain attack.
int BotView::GetSameValueTrump(int cardToBeat, int maxCardValue) const {
    const CardData& target = table_.Card(cardToBeat);
    if (table_.rules.variant == Variant::SpadeQueen && target.suit == 4) return -1;
    for (int id : hand_) {
        const CardData& card = table_.Card(id);
        if (table_.IsTrump(id) && card.value == target.value && Within(card.value, maxCardValue)) return id;
    }
    return -1;
}

int BotView::FindMinimalUnbeatableCard(int maxCardValue, std::optional<int> cardValue,
                                       bool useOnlySuits) const {
    const std::vector<int>& defence = table_.Seat(table_.defender).cards;
    // An equal rank in the defender's hand counts as an answer only where it could pass the attack
    // on, and only while the mover holds three or more cards and knows that hand.
    const bool checkTransfer =
        table_.rules.transfer && hand_.size() >= 3 && KnowsHand(table_, mover_, table_.defender);
    int choice = -1;
    for (int id : hand_) {
        const CardData& card = table_.Card(id);
        if (cardValue && card.value != *cardValue) continue;
        if (table_.IsTrump(id) != useOnlySuits || !Within(card.value, maxCardValue)) continue;
        bool unbeatable = true;
        for (int other : defence) {
            const CardData& d = table_.Card(other);
            // A trump in the defender's hand is not weighed against a plain card: a plain 10
            // counts as unbeatable if the defender holds the 9 of its suit and a trump 12. With
            // checkTransfer a 10 of any suit would rule it out.
            if ((d.suit == card.suit && d.value > card.value) || (checkTransfer && d.value == card.value))
                unbeatable = false;
        }
        if (unbeatable && (choice < 0 || card.value < table_.Card(choice).value)) choice = id;
    }
    return choice;
}

int BotView::FindMinimalUnbeatableCardAsOnTheTable(int maxCardValue, bool useOnlySuits) const {
    const bool anyCard = table_.rules.variant == Variant::AnyThrowIn;
    int choice = -1;
    for (int tableCard : table_.cardsOnTable) {
        const int value = table_.Card(tableCard).value;
        if (!Within(value, maxCardValue)) continue;
        const bool held = anyCard ? !hand_.empty() : std::any_of(hand_.begin(), hand_.end(), [&](int id) {
            return table_.Card(id).value == value;
        });
        if (!held) continue;
        // The rank of the table card itself; only variant 7 admits every rank.
        const int found = FindMinimalUnbeatableCard(
            maxCardValue, anyCard ? std::nullopt : std::optional<int>(value), useOnlySuits);
        // With a rank given, the found card has the table card's rank, so comparing with `value`
        // keeps the lowest: table ranks 10 and 7, both matched, end on the 7. Under AnyThrowIn
        // each search has the same arguments and finds the same card, so replacing it changes
        // nothing.
        if (found >= 0 && (choice < 0 || table_.Card(choice).value > value)) choice = found;
    }
    return choice;
}

int BotView::FindSameMinimalCardAsOnTheTable(int maxCardValue, bool useSuits, bool useOnlySuits) const {
    const bool anyCard = table_.rules.variant == Variant::AnyThrowIn;
    return LowValueChoice(table_, hand_, [&](int id) {
        const CardData& card = table_.Card(id);
        const bool trump = table_.IsTrump(id);
        // The two flags make three modes: both true admit only trumps, both false only plain
        // cards, and a mixed pair admits both kinds.
        if (useSuits && useOnlySuits && !trump) return false;
        if (!useSuits && !useOnlySuits && trump) return false;
        if (anyCard) return Within(card.value, maxCardValue);
        for (int tableCard : table_.cardsOnTable) {
            const int value = table_.Card(tableCard).value;
            if (value == card.value && Within(value, maxCardValue)) return true;
        }
        return false;
    });
}

int BotView::Get2OrMoreCardsWOSuits(int maxCardValue) const {
    int takenValue = kAnyValue;
    int takenCount = 0;
    bool taken = false;
    for (auto [value, count] : RepeatedValues(table_, hand_, [&](int id) { return !table_.IsTrump(id); })) {
        // A later rank must be held more often and be no higher than the one taken. Two 9s then
        // three 7s end on 7; two 7s then three 9s stay with 7; two 9s then two 7s stay with 9.
        if (count > takenCount && Within(value, maxCardValue) && Within(value, takenValue)) {
            takenValue = value;
            takenCount = count;
            taken = true;
        }
    }
    if (!taken) return -1;
    for (int id : hand_)
        if (!table_.IsTrump(id) && table_.Card(id).value == takenValue) return id;
    return -1;
}

int BotView::Get2OrMoreCardsAsOnTheTable(int maxCardValue, bool useSuit) const {
    const bool anyCard = table_.rules.variant == Variant::AnyThrowIn;
    int takenValue = 0;
    int takenCount = 0;
    for (auto [value, count] :
         RepeatedValues(table_, hand_, [&](int id) { return useSuit || !table_.IsTrump(id); })) {
        if (!Within(value, maxCardValue) || !(anyCard || ValueOnTable(table_, value))) continue;
        // Only the count decides here, so two 7s followed by three 9s end on 9, unlike in
        // Get2OrMoreCardsWOSuits. On equal counts the rank met first in the hand stays.
        if (count > takenCount) {
            takenValue = value;
            takenCount = count;
        }
    }
    if (takenCount == 0) return -1;
    for (int id : hand_)
        if (!table_.IsTrump(id) && table_.Card(id).value == takenValue) return id;
    return -1;
}

int BotView::GetSameValueRanomdCardAsOnTheTable() const {
    for (int tableCard : table_.cardsOnTable)
        for (int id : hand_)
            if (table_.Card(id).value == table_.Card(tableCard).value) return id;
    return -1;
}

bool BotView::CanBeatCardsOnTable(bool withoutSuits) const {
    // Plays the defence through on a copy, one card per unbeaten attack in table order. Each
    // picked card is removed, so a single trump cannot count against two attacks. A table without
    // unbeaten cards gives true.
    std::vector<int> copy = hand_;
    for (int tableCard : table_.cardsOnTable) {
        const CardData& target = table_.Card(tableCard);
        if (target.cardIsBeaten) continue;
        const int choice = SuitSwitchChoice(
            table_, copy, [&](int id) { return BeatsPlain(table_.Card(id), target, table_.deck.trump); });
        if (choice < 0 || (withoutSuits && table_.IsTrump(choice))) return false;
        copy.erase(std::find(copy.begin(), copy.end(), choice));
    }
    return true;
}

bool BotView::OnlyTrumps() const {
    // An empty hand gives true, as all_of does for an empty range.
    return std::all_of(hand_.begin(), hand_.end(), [&](int id) { return table_.IsTrump(id); });
}

int BotView::HowMuchTrumpsOnHands() const {
    return static_cast<int>(
        std::count_if(hand_.begin(), hand_.end(), [&](int id) { return table_.IsTrump(id); }));
}

bool BotView::MoreTrumpsThanRegularCards() const {
    const int trumps = HowMuchTrumpsOnHands();
    return trumps > static_cast<int>(hand_.size()) - trumps;
}

bool BotView::CanNotTransferIn2PlayerGame() const {
    // With unknown hands the answer is false and the transfer stays open. True means that the next
    // player can send the attack back with the same rank, while the mover, holding at most one
    // such card, would have none left after transferring.
    if (table_.cardsOnTable.empty() || !KnowsAllHands(table_, mover_)) return false;
    const int value = table_.Card(table_.cardsOnTable.front()).value;
    const int next = GetNextPlayerWithCards(table_, mover_);
    if (next == 0) return false;
    const auto& nextCards = table_.Seat(next).cards;
    const bool nextHolds = std::any_of(nextCards.begin(), nextCards.end(),
                                       [&](int id) { return table_.Card(id).value == value; });
    const auto mine =
        std::count_if(hand_.begin(), hand_.end(), [&](int id) { return table_.Card(id).value == value; });
    return nextHolds && mine <= 1;
}

namespace {

int AttackPhaseFirstCard(const TableState& table, const BotView& view) {
    const bool deckEmpty = table.deck.pile.empty();
    const bool knowsDefender = KnowsHand(table, table.mover, table.defender);
    int card = -1;
    if (table.rules.difficulty == 3) {
        card = view.Get2OrMoreCardsWOSuits(deckEmpty ? kAnyValue : 9);
    } else if (!deckEmpty) {
        card = view.Get2OrMoreCardsWOSuits(9);
        if (card < 0 && knowsDefender) card = view.FindMinimalUnbeatableCard(9, std::nullopt, false);
    } else if (knowsDefender) {
        // With two seats left and two cards in hand, a trump the defender cannot top is tried
        // before anything else; laying it leaves the bot a single card.
        if (SeatsWithCards(table) == 2 && view.Hand().size() == 2)
            card = view.FindMinimalUnbeatableCard(kAnyValue, std::nullopt, true);
        if (card < 0) card = view.Get2OrMoreCardsWOSuits(kAnyValue);
        if (card < 0) card = view.FindMinimalUnbeatableCard(kAnyValue, std::nullopt, false);
    } else {
        card = view.Get2OrMoreCardsWOSuits(kAnyValue);
    }
    if (card < 0) card = view.GetMinimalCard(-1, false, kAnyValue);
    return card;
}

int AttackPhase2ndAndMoreCards(const TableState& table, const BotView& view, const RandomInt& draw) {
    const bool deckEmpty = table.deck.pile.empty();
    const bool knowsDefender = KnowsHand(table, table.mover, table.defender);
    const bool cunning = table.rules.difficulty >= 1 && table.rules.difficulty <= 3;
    const bool waiting = table.gameState == GameState::WaitingForAdditionalCardsToGrab;
    int card = -1;
    if (deckEmpty) {
        if (knowsDefender) {
            card = view.FindMinimalUnbeatableCardAsOnTheTable(kAnyValue, false);
            // The draw comes before the hand test, so it is used up even when that test fails;
            // swapping them would shift all later draws. While the defender is already taking,
            // this step gives up a trump only from a hand of nothing but trumps.
            if (card < 0 && Chance(draw, 30) && (view.OnlyTrumps() || !waiting))
                card = view.FindMinimalUnbeatableCardAsOnTheTable(8, true);
        }
        if (cunning) {
            if (card < 0) card = view.Get2OrMoreCardsAsOnTheTable(9, false);
            if (card < 0 && Chance(draw, 30)) card = view.Get2OrMoreCardsAsOnTheTable(9, true);
            if (card < 0 && Chance(draw, 50)) card = view.FindSameMinimalCardAsOnTheTable(9, true, true);
        }
        if (card < 0) card = view.FindSameMinimalCardAsOnTheTable(kAnyValue, view.OnlyTrumps(), false);
    } else if (table.mover == GetNextPlayerWithCards(table, table.defender)) {
        if (knowsDefender) card = view.FindMinimalUnbeatableCardAsOnTheTable(kAnyValue, false);
        if (cunning) {
            if (card < 0) card = view.Get2OrMoreCardsAsOnTheTable(9, false);
            if (card < 0 && Chance(draw, 80) && view.OnlyTrumps())
                card = view.FindSameMinimalCardAsOnTheTable(8, true, false);
        }
        if (card < 0) card = view.FindSameMinimalCardAsOnTheTable(kAnyValue, false, false);
    } else if (view.Hand().size() < 7) {
        // Farther from the defender, with the pile in play, the hand size sets the restraint. With
        // up to 6 cards, a lone match of 9 or less goes in 70 times in 100; from 7 cards on it
        // needs no draw, and a higher one follows half the time.
        if (cunning) card = view.Get2OrMoreCardsAsOnTheTable(9, false);
        if (card < 0 && Chance(draw, 70)) card = view.FindSameMinimalCardAsOnTheTable(9, false, false);
    } else {
        if (cunning) card = view.Get2OrMoreCardsAsOnTheTable(9, false);
        if (card < 0) card = view.FindSameMinimalCardAsOnTheTable(9, false, false);
        if (card < 0 && Chance(draw, 50))
            card = view.FindSameMinimalCardAsOnTheTable(kAnyValue, false, false);
    }
    return card;
}

Move AttackPhase(const TableState& table, const RandomInt& draw) {
    const BotView view = BotView::ForMover(table, false);
    const int card = table.cardsOnTable.empty() ? AttackPhaseFirstCard(table, view)
                                                : AttackPhase2ndAndMoreCards(table, view, draw);
    if (card < 0 || FindFreeCardSlot(table) == 0) return Move::Pass();
    return Move::Attack(card);
}

// The beating card, or -1 to take.
int BeatAlgo(const TableState& table, const BotView& view, int toBeat, const RandomInt& draw) {
    const bool deckEmpty = table.deck.pile.empty();
    const bool trumpAttack = table.IsTrump(toBeat);
    const bool knowsAll = KnowsAllHands(table, table.mover);
    const bool noob = table.rules.difficulty == 4;
    const int value = table.Card(toBeat).value;
    int card = -1;
    // Each helper does nothing once a card is found, so the lists below read as first match wins.
    // B looks at plain cards only, BT also admits trumps, and m caps the beating card. RB and RBT
    // first try a rank no other seat holds.
    auto B = [&](int m) {
        if (card < 0) card = view.GetMinimalCard(toBeat, false, m);
    };
    auto BT = [&](int m) {
        if (card < 0) card = view.GetMinimalCard(toBeat, true, m);
    };
    auto RB = [&](int m) {  // R(m), B(m)
        if (card < 0) card = view.GetMinimalCardWhichOpponentsDoNotHave(toBeat, false, m);
        B(m);
    };
    auto RBT = [&](int m) {  // RT(m), BT(m)
        if (card < 0) card = view.GetMinimalCardWhichOpponentsDoNotHave(toBeat, true, m);
        BT(m);
    };
    auto chance = [&](int percent) { return card < 0 && Chance(draw, percent); };

    if (deckEmpty) {
        if (trumpAttack) {
            if (knowsAll) {
                RBT(9);
                // The cap of 9 falls when the attacking trump is itself 9 or higher, when trumps
                // outnumber plain cards, or else on a draw. Against a trump 7, a lone trump 12
                // among plain cards is spent 30 times in 100; otherwise the bot takes.
                if (card < 0 && value >= 9) RBT(kAnyValue);
                if (card < 0 && view.MoreTrumpsThanRegularCards()) RBT(kAnyValue);
                if (chance(30)) RBT(kAnyValue);
            } else if (!noob) {
                BT(9);
                if (card < 0 && value >= 9) BT(kAnyValue);
                if (card < 0 && view.MoreTrumpsThanRegularCards()) BT(kAnyValue);
                if (chance(80)) BT(kAnyValue);
            } else {
                BT(kAnyValue);
            }
        } else if (knowsAll) {
            RB(kAnyValue);
            if (card < 0) {
                if (view.MoreTrumpsThanRegularCards())
                    RBT(kAnyValue);
                else
                    RBT(8);
            }
            if (chance(30)) BT(kAnyValue);
        } else if (!noob) {
            B(kAnyValue);
            if (card < 0 && view.MoreTrumpsThanRegularCards()) BT(kAnyValue);
            if (card < 0 && view.HowMuchTrumpsOnHands() >= 2) BT(8);
            if (chance(30)) BT(kAnyValue);
        } else {
            B(kAnyValue);
            BT(kAnyValue);
        }
        return card;
    }
    if (AttackCardCount(table) <= 3) {
        if (trumpAttack) {
            if (noob && Chance(draw, 20)) BT(8);
            return card;
        }
        if (!noob || knowsAll) {
            if (knowsAll)
                RB(8);
            else
                B(8);
            // A plain card of any rank is tried again further down, so these two draws only decide
            // whether an equal-ranked trump goes ahead of it. If the only plain answer is above 8
            // and such a trump exists, the trump wins in 20% of 20%, or 4% of cases.
            if (chance(80)) {
                if (knowsAll)
                    RB(kAnyValue);
                else
                    B(kAnyValue);
            }
            if (chance(20)) card = view.GetSameValueTrump(toBeat, 8);
        }
        B(kAnyValue);
        if (chance(50)) BT(8);
        if (chance(10)) BT(kAnyValue);
        return card;
    }
    if (trumpAttack) {
        if (Chance(draw, 80)) BT(8);
        if (chance(30)) BT(kAnyValue);
        return card;
    }
    if (knowsAll) {
        RB(kAnyValue);
        RBT(8);
        if (chance(50)) RBT(10);
    }
    B(kAnyValue);
    if (noob) {
        if (chance(90)) BT(8);
        if (chance(20)) BT(kAnyValue);
    } else {
        // Outside difficulty 4 no trump above 10 is spent here: a hand whose only answer is a
        // trump 12 takes the cards.
        BT(8);
        if (chance(50)) BT(10);
    }
    return card;
}

std::optional<Move> BeatPhase(const TableState& table, const RandomInt& draw) {
    // Variant 9: the open top card counts as a hand card for this decision; it leaves the pile only
    // when the table applies the move that lays it.
    const BotView view = BotView::ForMover(table, true);
    int toBeat = -1;
    int lastTrump = -1;
    for (int id : table.cardsOnTable) {
        if (table.Card(id).cardIsBeaten) continue;
        toBeat = id;
        if (table.IsTrump(id)) lastTrump = id;
    }
    // An unbeaten trump goes first, otherwise the last unbeaten card: plain 7, trump 8, plain 9
    // give the trump 8 as target.
    if (lastTrump >= 0) toBeat = lastTrump;
    if (toBeat < 0) return std::nullopt;

    if (table.rules.transfer && table.gameState != GameState::WaitingForAdditionalCardsToGrab &&
        table.gameTurn >= 2 && !AnyCardBeaten(table)) {
        const int same = view.GetSameValueRanomdCardAsOnTheTable();
        int candidate = -1;
        if (same >= 0) {
            const int value = table.Card(same).value;
            for (int id : view.Hand())
                if (candidate < 0 && table.Card(id).value == value && !table.IsTrump(id)) candidate = id;
            if (candidate < 0) {
                int firstOfValue = -1;
                for (int id : view.Hand())
                    if (firstOfValue < 0 && table.Card(id).value == value) firstOfValue = id;
                // Reached only when the hand's cards of this rank are all trumps. While the pile
                // lasts, a trump below 9 may go into a transfer; once it is gone any trump may,
                // provided the hand also has a plain card.
                const bool allowed = !table.deck.pile.empty() ? value < 9 : !view.OnlyTrumps();
                if (allowed) candidate = firstOfValue;
            }
            if (table.Seats() == 2 && view.CanNotTransferIn2PlayerGame()) candidate = -1;
        }
        if (candidate >= 0) {
            const int receiver = GetNextPlayerWithCards(table, table.defender);
            // The receiver must be able to face the whole attack including the new card: two cards
            // on the table ask for at least three in that hand. Seat 0 and the defender's own seat
            // both count as no receiver.
            if (FindFreeCardSlot(table) != 0 && receiver != table.defender && receiver != 0 &&
                table.Seat(receiver).CardsOnHands() >= static_cast<int>(table.cardsOnTable.size()) + 1)
                return Move::Transfer(candidate);
        }
    }
    // If the hand cannot answer every unbeaten card, BeatAlgo is skipped: no draws are used, and
    // the bot takes at once instead of beating part of the attack.
    const int card = view.CanBeatCardsOnTable(false) ? BeatAlgo(table, view, toBeat, draw) : -1;
    if (card < 0) return Move::Take();
    return Move::Beat(card, toBeat);
}

}  // namespace

std::optional<Move> BotMove(const TableState& table, const RandomInt& draw) {
    if (table.finished || table.mover < 1) return std::nullopt;
    const GameState state = table.gameState;
    if ((state == GameState::PlayerAttackerTurn || state == GameState::WaitingForAdditionalCardsToGrab) &&
        table.mover != table.defender)
        return AttackPhase(table, draw);
    if (state == GameState::PlayerDefenderTurn && table.mover == table.defender)
        return BeatPhase(table, draw);
    return std::nullopt;
}

}  // namespace tarvik
