/*
 * Turns a shared seed and the server's seat numbers into the same game on each device, and turns
 * moves into hub messages and back. StartOnlineGame sets the table up; after that, the predicates
 * only read the TableState, while the two guard classes alter it for the length of one table step
 * and settle it again in their destructors. No state is kept here between calls, so each result
 * depends on the table and the arguments alone.
 */
#include "games/online/online_rules.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace tarvik::online {

// Both numberings run from 1 to seats, and the wrap applies to seats before this device's own.
// With four seats and myGlobalID 3, global 3 becomes 1, global 4 becomes 2, and global 1 gives -1
// + 4 = 3.
int GlobalToLocalPlayer(int global, int myGlobalID, int seats) {
    int local = global - myGlobalID + 1;
    if (global < myGlobalID) local += seats;
    return local;
}

// The inverse of GlobalToLocalPlayer: with four seats and myGlobalID 3, local 3 gives 5, which
// wraps to global 1.
int LocalToGlobalPlayer(int local, int myGlobalID, int seats) {
    int global = local + myGlobalID - 1;
    if (global > seats) global -= seats;
    return global;
}

int FindCard(const TableState& table, std::string_view name) {
    for (int id = 0; id < table.deck.Size(); ++id)
        if (CardName(table.deck[id]) == name) return id;
    return -1;
}

// Shuffle, deal and the choice of the first attacker share one stream of draws, so their order is
// part of what the devices agree on: an extra or moved draw on one of them parts the tables.
void StartOnlineGame(TableState& table, int hostLocalSeat, int myGlobalID, const RandomInt& draw,
                     EventLog* log) {
    InitSettings(table);
    // The online table counts its bouts from 2, so that the first bout already allows a transfer.
    table.gameTurn = 2;
    // The plain shuffle of the variant with no set-up step: every device ends with the same pile.
    ShuffleDeck(table.deck, Variant::Classic, draw);
    DealCards(table, hostLocalSeat, log);
    const int seats = table.Seats();
    // A drawn first attacker is a global seat, so that every device picks the same one.
    RandomInt global = [&](int min, int maxExclusive) {
        // With three seats a draw of 2 is local seat 2 on the device with global seat 1, local
        // seat 1 on the second and local seat 3 on the third: the same person each time.
        return GlobalToLocalPlayer(DrawIn(draw, min, maxExclusive), myGlobalID, seats);
    };
    // The events go to a log of their own first, so that a missing card can be filled in before
    // they reach the caller's log.
    EventLog first;
    FindFirstPlayer(table, global, &first);
    if (log) {
        for (Event event : first) {
            if (event.kind == EventKind::FirstAttacker && event.card < 0 &&
                (table.gameRound == 1 || table.lastTarvik == 0))
                event.card = LowestTrump(table, event.seat);
            log->push_back(event);
        }
    }
    SortHands(table);
    // GameLongAttackers carries this list through the whole game, so it has to start out empty.
    table.playersWhoAttackedInThisRound.clear();
    ++table.gameTurn;
    table.gameState = GameState::PlayerAttackerTurn;
}

// Walking the global numbers makes devices with different local numbering name the same person.
// With four seats, myGlobalID 3 and local seats 2 and 3 both out, these are global 4 and 1, so
// local seat 3 wins.
int FirstWinnerInGlobalOrder(const TableState& table, int myGlobalID) {
    auto out = [&](int seat) {
        return table.Seat(seat).cards.empty() && table.Seat(seat).isActive && seat != table.loser;
    };
    for (int g = 1; g <= table.Seats(); ++g) {
        const int seat = GlobalToLocalPlayer(g, myGlobalID, table.Seats());
        if (out(seat) && seat != table.defender) return seat;
    }
    return table.defender >= 1 && out(table.defender) ? table.defender : 0;
}

// Must be made before the step runs: it reads the mover and the turn as they stand before the
// move. The seat is added once per card, so an attack of two cards by seat 3 adds 3, 3.
GameLongAttackers::GameLongAttackers(TableState& table, const Move& move)
    : table_(table), list_(table.playersWhoAttackedInThisRound), turn_(table.gameTurn) {
    if (move.kind == MoveKind::Attack || move.kind == MoveKind::Transfer)
        list_.insert(list_.end(), move.cards.size(), table.mover);
}

// In an unchanged bout the saved copy is dropped and the list the step itself kept stands.
GameLongAttackers::~GameLongAttackers() {
    // A new bout began during the step (a throw-in that made the defender take ends one): the list goes on.
    if (table_.gameTurn != turn_) table_.playersWhoAttackedInThisRound = std::move(list_);
}

// With the list 1, 2, 2, 3 and two attack cards on the table the result is 2, 3. The minimum keeps
// the start inside a list shorter than the card count.
std::vector<int> BoutAttackers(const TableState& table) {
    const auto& all = table.playersWhoAttackedInThisRound;
    const auto count = std::min(all.size(), static_cast<std::size_t>(AttackCardCount(table)));
    return {all.end() - static_cast<std::ptrdiff_t>(count), all.end()};
}

bool OpensTheBout(const TableState& table) {
    return table.cardsOnTable.empty() && table.gameState == GameState::PlayerAttackerTurn &&
           table.mover >= 1 && table.mover != table.defender && !table.finished;
}

// The mover is marked and logged before the bout is discarded, since discarding hands the turn to
// another seat. Call it only when OpensTheBout holds, as the mover is used as a seat number
// unchecked.
void PassOpeningTurn(TableState& table, const RandomInt& draw, EventLog* log) {
    table.Seat(table.mover).turnEnded = true;
    if (log) log->push_back({EventKind::Passed, table.mover});
    DiscardBout(table, draw, log);
    SortHands(table);
}

OnlineThrowIns::OnlineThrowIns(TableState& table) : table_(table), saved_(table.rules.variant) {
    table_.rules.variant = Variant::AnyThrowIn;
}

// Leaving the scope by return or by exception puts the table's own variant back.
OnlineThrowIns::~OnlineThrowIns() {
    table_.rules.variant = saved_;
}

bool MustTakeTrumpAce(const TableState& table) {
    if (table.gameState != GameState::PlayerDefenderTurn || table.mover != 1 || table.defender != 1)
        return false;
    bool ace = false;
    for (int id : table.cardsOnTable) {
        const CardData& card = table.Card(id);
        ace = ace || (card.cardType == CardType::Attacker && !card.cardIsBeaten && card.value == kAceValue &&
                      card.suit == table.deck.trump);
    }
    if (!ace) return false;
    // With nothing beaten, the table holds attack cards only, and a transfer adds one more. If two
    // lie there, the next seat needs at least three cards in hand for the transfer to count as
    // possible.
    if (table.rules.transfer && table.gameTurn > 1 && !AnyCardBeaten(table)) {
        bool holdsAce = false;
        for (int id : table.Seat(1).cards) holdsAce = holdsAce || table.Card(id).value == kAceValue;
        const int next = GetNextPlayerWithCards(table, table.defender);
        if (holdsAce && FindFreeCardSlot(table) != 0 && next != 1 && next != 0 &&
            table.Seat(next).CardsOnHands() >= static_cast<int>(table.cardsOnTable.size()) + 1)
            return false;
    }
    return true;
}

bool FourPairsOnTable(const TableState& table) {
    if (table.cardsOnTable.size() != 8 || table.gameState == GameState::WaitingForAdditionalCardsToGrab)
        return false;
    // -1 marks a side whose rank has not been seen yet. Attack cards all of rank 5 beaten by cards
    // all of rank 9 pass; one beating card of rank 10 among them fails.
    int attack = -1, beat = -1;
    for (int id : table.cardsOnTable) {
        const CardData& card = table.Card(id);
        if (!card.cardIsBeaten) return false;
        int& value = card.cardType == CardType::Attacker ? attack : beat;
        if (value >= 0 && value != card.value) return false;
        value = card.value;
    }
    return true;
}

bool AllFourOnTable(const TableState& table) {
    if (table.cardsOnTable.size() != 4 || table.gameState != GameState::WaitingForAdditionalCardsToGrab)
        return false;
    for (int id : table.cardsOnTable)
        if (table.Card(id).value != table.Card(table.cardsOnTable.front()).value) return false;
    return true;
}

bool IsMoveAction(std::string_view action) {
    return action == "attack_phase" || action == "defend_phase" || action == "transfer_card" ||
           action == "iam_done" || action == "give_me_more_cards_to_grab";
}

HubMove ToHub(const TableState& table, const Move& move) {
    auto name = [&](int id) { return CardName(table.deck[id]); };
    switch (move.kind) {
        case MoveKind::Attack:
            return {"attack_phase", name(move.cards.at(0))};
        case MoveKind::Beat: {
            nlohmann::ordered_json record;
            record["cardToBeat"] = name(move.target);
            record["cardName"] = name(move.cards.at(0));
            return {"defend_phase", record.dump()};
        }
        case MoveKind::Transfer:
            return {"transfer_card", name(move.cards.at(0))};
        case MoveKind::Pass:
            return {"iam_done", ""};
        case MoveKind::Take:
            return {"give_me_more_cards_to_grab", ""};
    }
    return {};
}

std::optional<Move> FromHub(const TableState& table, const std::string& action, const std::string& message) {
    if (action == "iam_done") return Move::Pass();
    if (action == "give_me_more_cards_to_grab") return Move::Take();
    if (action == "attack_phase" || action == "transfer_card") {
        const int card = FindCard(table, message);
        if (card < 0) return std::nullopt;
        return action == "attack_phase" ? Move::Attack(card) : Move::Transfer(card);
    }
    if (action == "defend_phase") {
        // Parsing without exceptions yields a discarded value for malformed text; it is no object,
        // so the message ends as no move.
        auto record = nlohmann::json::parse(message, nullptr, false);
        if (!record.is_object()) return std::nullopt;
        // Another device wrote this: a member of the wrong type names no card (and must not throw).
        auto name = [&record](const char* key) {
            auto it = record.find(key);
            return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        const int card = FindCard(table, name("cardName"));
        const int target = FindCard(table, name("cardToBeat"));
        if (card < 0 || target < 0) return std::nullopt;
        return Move::Beat(card, target);
    }
    return std::nullopt;
}

}  // namespace tarvik::online
