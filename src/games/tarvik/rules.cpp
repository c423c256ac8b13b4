/*
 * Plays the card game as state changes on a TableState, without drawing or waiting. Apply checks a
 * move with IsLegal, moves the cards and then lets a helper decide what follows: an answer by the
 * defender, another throw-in, a take or a discard. Takes and discards both end in Refill, which
 * deals new cards and either names the next attacker and defender or ends the game. Random choices
 * come from the draw function passed in, and the steps are written to the log in the order they
 * happen. Seats count from 1, and 0 stands for no seat.
 */
#include "games/tarvik/rules.h"

#include <algorithm>
#include <functional>

namespace tarvik {

namespace {

// The log may be null; the event is then dropped and the game runs the same way.
void Log(EventLog* log, Event event) {
    if (log) log->push_back(std::move(event));
}

bool Has(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void RemoveFrom(std::vector<int>& ids, int id) {
    auto it = std::find(ids.begin(), ids.end(), id);
    if (it != ids.end()) ids.erase(it);
}

// Brings a seat number back into 1 to Seats(). With four seats, 5 gives (4 + 4) % 4 + 1 = 1 and 0
// gives (-1 + 4) % 4 + 1 = 4. One round is added before the modulo, which is enough for steps back
// of up to one full round.
int WrapSeat(const TableState& table, int seat) {
    return (seat - 1 + table.Seats()) % table.Seats() + 1;
}

// Gives a card to a seat's hand (UpdateCardStatus).
void GiveCard(TableState& table, int id, int seat) {
    CardData& card = table.Card(id);
    table.Seat(seat).cards.push_back(id);
    card.player = seat;
    // True is the resting value for a card that needs no answer. PlaceCardOnTableToBeat sets it to
    // false, so UnbeatenCount finds exactly the attacks still open.
    card.cardIsBeaten = true;
    card.cardType = CardType::Attacker;
    card.tableSlot = 0;
    card.status = CardStatus::OnHands;
    // Seat 1 is the person, whose hand is face up; cards given to other seats are turned down
    // again, even if they lay open on the table before.
    card.opened = seat == 1;
}

// The front of the pile is its top. The pile must not be empty; both callers test that in their
// loops.
int DrawTop(TableState& table) {
    const int id = table.deck.pile.front();
    table.deck.pile.erase(table.deck.pile.begin());
    return id;
}

// Turns up the top card. In the ShiftingTrump variant its suit also becomes trump, so each call
// after a draw can change the trump. With an empty pile the last trump stays in force.
void ShowTopCard(TableState& table, EventLog* log) {
    if (table.deck.pile.empty()) return;
    CardData& top = table.Card(table.deck.pile.front());
    top.opened = true;
    Log(log, {EventKind::TopCardShown, 0, table.deck.pile.front()});
    if (table.rules.variant == Variant::ShiftingTrump) {
        table.deck.trump = top.suit;
        Log(log, {EventKind::TrumpChanged, 0, table.deck.pile.front(), top.suit});
    }
}

// Takes the card out of wherever the mover plays it from: its hand, or the open top of the pile.
int TakeFromSource(TableState& table, int id) {
    CardData& card = table.Card(id);
    if (card.status == CardStatus::InDeck) {
        RemoveFrom(table.deck.pile, id);
        // A card from the pile has no owner, so the mover counts as the one who played it. The
        // caller stores that seat as the attacker.
        return table.mover;
    }
    const int owner = card.player;
    if (owner > 0) RemoveFrom(table.Seat(owner).cards, id);
    return owner;
}

// Variant 17: a mover that runs out leaves the game, winning when nobody has yet.
void CheckLeaving(TableState& table, EventLog* log) {
    if (table.rules.variant != Variant::Tedious) return;
    Player& mover = table.Seat(table.mover);
    if (!mover.isActive || !mover.cards.empty()) return;
    if (table.winner == 0) table.winner = table.mover;
    mover.isActive = false;
    Log(log, {EventKind::SeatLeft, table.mover});
}

// The slot must be a free one from 1 to kSlots. FindFreeCardSlot returns 0 for a full table, and
// slot - 1 would then be out of range and throw after the card has already changed; IsLegal
// prevents this by checking for room first.
void PlaceCardOnTableToBeat(TableState& table, int id, int slot, EventLog* log) {
    const int owner = TakeFromSource(table, id);
    table.playersWhoAttackedInThisRound.push_back(owner);
    CardData& card = table.Card(id);
    card.cardIsBeaten = false;
    card.status = CardStatus::OnTable;
    card.player = 0;
    card.cardType = CardType::Attacker;
    card.tableSlot = slot;
    card.opened = true;
    table.cardsOnTable.push_back(id);
    table.slotOccupied.at(static_cast<size_t>(slot - 1)) = true;
    // The last seat to lay an attack card becomes the attacker, and the search for the next
    // throw-in starts from it.
    table.attacker = owner;
    Log(log, {EventKind::Laid, owner, id});
    // Has to run before the caller passes the turn on, because it looks at the hand of
    // table.mover, which must still be the seat that just played.
    CheckLeaving(table, log);
    if (table.rules.variant == Variant::OpenTop) ShowTopCard(table, log);
}

// Puts the beating card into the slot of its target, so no new slot is taken. Both cards end up
// marked as beaten, and the Defender type keeps the new one out of the count of attack cards.
void BeatingWithCard(TableState& table, int id, int target, EventLog* log) {
    const int owner = TakeFromSource(table, id);
    CardData& beaten = table.Card(target);
    beaten.cardIsBeaten = true;
    CardData& card = table.Card(id);
    card.status = CardStatus::OnTable;
    card.player = 0;
    card.opened = true;
    card.cardType = CardType::Defender;
    card.cardIsBeaten = true;
    card.tableSlot = beaten.tableSlot;
    table.cardsOnTable.push_back(id);
    Log(log, {EventKind::Beaten, owner, id, target});
    if (table.rules.variant == Variant::OpenTop) ShowTopCard(table, log);
    CheckLeaving(table, log);
}

void ClearTable(TableState& table) {
    table.cardsOnTable.clear();
    table.slotOccupied.fill(false);
}

// The mover must already be set, as it goes into the log. InitSettings leaves gameTurn at 0, so
// the first bout is number 1, and IsLegal allows no transfer until number 2.
void NewTurn(TableState& table, EventLog* log) {
    table.playersWhoAttackedInThisRound.clear();
    ++table.gameTurn;
    table.gameState = GameState::PlayerAttackerTurn;
    Log(log, {EventKind::NewBout, table.mover});
}

void EndGame(TableState& table, EventLog* log) {
    // InitSettings does not reset lastTarvik, so the loser is still known when FindFirstPlayer
    // chooses who opens the next game.
    table.lastTarvik = table.loser;
    table.finished = true;
    table.gameState = GameState::Idle;
    Log(log, {EventKind::GameOver, table.winner, -1, table.loser});
}

// Ends a bout in four steps: empty seats in the hands are filled from the pile, winner is updated,
// then either the next attacker and defender are named or the game ends. The old mover and
// defender are needed until the roles are set, so they must not be changed earlier. The flag
// afterTake tells whether the defender failed.
void Refill(TableState& table, bool afterTake, const RandomInt& draw, EventLog* log) {
    table.gameState = GameState::DealCardsAfterTurn;
    const Variant variant = table.rules.variant;
    std::vector<int> order;
    // The seat that opened the bout draws first, then the others in turn, and the defender last.
    // With four seats, opener 2 and defender 3, the order is 2, 4, 1, 3.
    for (int k = 0; k < table.Seats(); ++k) {
        const int seat = WrapSeat(table, table.globalWhatPlayerIsMakingTurn + k);
        const Player& player = table.Seat(seat);
        if (seat != table.defender && player.CardsOnHands() < kCardsPerPlayer && player.isActive)
            order.push_back(seat);
    }
    if (table.Seat(table.defender).CardsOnHands() < kCardsPerPlayer && table.Seat(table.defender).isActive)
        order.push_back(table.defender);

    bool hiddenShown = false;
    for (int seat : order) {
        Player& player = table.Seat(seat);
        if (variant == Variant::EmptyRefill && !player.cards.empty()) continue;
        // Each seat fills its hand completely before the next one draws, so when the pile runs low
        // the seats at the end of the order, the defender above all, may get nothing.
        while (!table.deck.pile.empty() && player.CardsOnHands() < kCardsPerPlayer) {
            const int id = DrawTop(table);
            GiveCard(table, id, seat);
            Log(log, {EventKind::Drew, seat, id});
            CardData& card = table.Card(id);
            // Drawing the flagged card reveals it and makes its suit trump from that moment, so
            // cards drawn later in the same refill already fall under the new trump.
            if (variant == Variant::HiddenTrump && card.nextSuitForHiddenTarvik && !hiddenShown) {
                hiddenShown = true;
                card.opened = true;
                table.deck.trump = card.suit;
                Log(log, {EventKind::TrumpChanged, seat, id, card.suit});
            }
        }
    }
    if (variant == Variant::ShiftingTrump) ShowTopCard(table, log);
    // What the bots can see is drawn anew at each refill, so a bot may know a hand in one bout and
    // not in the next.
    SetCardVisibilityForBots(table, draw);

    // A seat that ran out but drew again from cards returned to the pile is back in play.
    if (table.winner != 0 && !table.Seat(table.winner).cards.empty()) table.winner = 0;
    // An unset winner becomes the lowest empty-handed seat other than the defender; the defender
    // gets it below if no such seat exists. Once set, the winner stays unless it holds cards
    // again. An empty hand of the person also sets table.fast.
    for (int seat = 1; seat <= table.Seats(); ++seat) {
        if (!table.Seat(seat).cards.empty()) continue;
        if (seat == 1) table.fast = true;
        if (table.winner == 0 && seat != table.defender) table.winner = seat;
    }
    if (table.Seat(table.defender).cards.empty() && table.winner == 0) table.winner = table.defender;

    if (SeatsWithCards(table) >= 2) {
        if (variant == Variant::OpenTop) ShowTopCard(table, log);
        if (table.Seat(table.defender).cards.empty()) {
            // A defender without cards cannot attack next, so the turn goes to the next seat with
            // cards after the present mover.
            table.mover = GetNextPlayerWithCards(table, table.mover);
            table.globalWhatPlayerIsMakingTurn = table.mover;
            table.defender = GetNextPlayerWithCards(table, table.mover);
        } else if (!afterTake || variant == Variant::TakerAttacks) {
            // A defender who beat everything opens the next bout, while one who took the cards is
            // passed over, except in the TakerAttacks variant. With four seats all holding cards
            // and defender 3, a successful defence makes 3 attack 4, and a take makes 4 attack 1.
            table.mover = table.defender;
            table.globalWhatPlayerIsMakingTurn = table.mover;
            table.defender = GetNextPlayerWithCards(table, table.mover);
        } else {
            const int taker = table.defender;
            table.mover = GetNextPlayerWithCards(table, taker);
            if (table.mover != taker) {
                table.globalWhatPlayerIsMakingTurn = table.mover;
                table.defender = GetNextPlayerWithCards(table, table.mover);
            }
        }
        NewTurn(table, log);
        return;
    }
    // At most one seat still has cards here, and that one loses. If all hands are empty at once,
    // the loop finds nobody and the defender remains the loser.
    table.loser = table.defender;
    for (int seat = 1; seat <= table.Seats(); ++seat) {
        if (!table.Seat(seat).cards.empty()) {
            table.loser = seat;
            break;
        }
    }
    EndGame(table, log);
}

// A card leaves play for the discard pile.
void ToGraveyard(CardData& card) {
    card.status = CardStatus::InGraveyard;
    card.player = 0;
    card.cardType = CardType::Attacker;
    card.tableSlot = 0;
    card.cardIsBeaten = true;
}

// Once the person is out, only the bots play on, and by their lists they can hand the same cards round
// for ever; a long run of takes then ends with the table discarded.
bool TakeDiscards(const TableState& table) {
    return table.Seat(1).cards.empty() && table.takesInRow >= kTakesBeforeDiscard;
}

void GrabCardsFromTable(TableState& table, const RandomInt& draw, EventLog* log) {
    const int taker = table.defender;
    // The ids are copied because ClearTable empties the list, while the event still needs them.
    // The copy runs from the last card laid to the first.
    std::vector<int> taken(table.cardsOnTable.rbegin(), table.cardsOnTable.rend());
    // Counted before the test, so the take that reaches the limit is itself discarded. The count
    // returns to 0 in SendAllCardsToGraveyard, not after such a discard, so further takes are
    // discarded too until a bout is beaten.
    ++table.takesInRow;
    if (TakeDiscards(table)) {
        for (int id : taken) ToGraveyard(table.Card(id));
        ClearTable(table);
        Log(log, {EventKind::Discarded, taker, -1, 0, taken});
        // Though nobody received the cards, this still counts as a take: the defender does not get
        // the attack.
        Refill(table, true, draw, log);
        return;
    }
    for (int id : taken) GiveCard(table, id, taker);
    ClearTable(table);
    Log(log, {EventKind::Took, taker, -1, 0, taken});
    Player& player = table.Seat(taker);
    // A seat that has left the game keeps no hand, so what it has just been given goes on to the
    // discard pile. The log shows both steps, first Took and then HandDiscarded.
    if (!player.isActive) {
        Log(log, {EventKind::HandDiscarded, taker, -1, 0, player.cards});
        for (auto it = player.cards.rbegin(); it != player.cards.rend(); ++it) ToGraveyard(table.Card(*it));
        player.cards.clear();
    }
    SortHands(table);
    Refill(table, true, draw, log);
}

// Closes a bout the defender survived. The cards go to the discard pile or, in two variants, back
// into the pile, and Refill then lets the defender attack.
void SendAllCardsToGraveyard(TableState& table, const RandomInt& draw, EventLog* log) {
    const Variant variant = table.rules.variant;
    table.takesInRow = 0;
    ++table.cardsSentToGraveyard;
    // In the Returning variant every second beaten bout goes back: counter 1 discards, 2 returns,
    // 3 discards. The Tedious variant does not depend on the counter and returns the cards as long
    // as the person still has some.
    bool back = variant == Variant::Returning && table.cardsSentToGraveyard % 2 == 0;
    if (variant == Variant::Tedious) {
        ++table.cardsSentToGraveyard;
        // Without the person the bots' bouts would go round the pile for ever.
        back = !table.Seat(1).cards.empty();
    }
    std::vector<int> cards(table.cardsOnTable.rbegin(), table.cardsOnTable.rend());
    for (int id : cards) {
        CardData& card = table.Card(id);
        if (back) {
            card.status = CardStatus::InDeck;
            card.player = 0;
            card.cardType = CardType::Attacker;
            card.tableSlot = 0;
            card.cardIsBeaten = true;
            card.opened = false;
        } else {
            ToGraveyard(card);
        }
    }
    ClearTable(table);
    if (back) {
        // The cards are put into their InDeck state before this call, which receives the deck but
        // not the list of ids.
        ReturnCardsToPile(table.deck, draw);
        Log(log, {EventKind::ReturnedToPile, 0, -1, 0, cards});
    } else {
        Log(log, {EventKind::Discarded, 0, -1, 0, cards});
    }
    Refill(table, false, draw, log);
}

// Runs once the defender has chosen to take, and again after each throw-in or pass that follows.
// Each time it either hands the turn to a seat that can add a card and leaves the state waiting,
// or ends the bout by giving everything to the defender.
void MoreCardsToGrab(TableState& table, const RandomInt& draw, EventLog* log) {
    table.gameState = GameState::WaitingForAdditionalCardsToGrab;
    int freeSlots = 0;
    for (bool occupied : table.slotOccupied) freeSlots += occupied ? 0 : 1;
    // The open attacks may not outnumber the defender's cards. With three cards in hand and two
    // open attacks, one more may be added; with three open attacks the take is carried out.
    if (freeSlots >= 1 && UnbeatenCount(table) < table.Seat(table.defender).CardsOnHands()) {
        const int thrower = CheckWhoCanThrowAdditionalCards(table);
        if (thrower != 0) {
            table.mover = thrower;
            Log(log, {EventKind::MoverChanged, thrower});
            return;
        }
    }
    GrabCardsFromTable(table, draw, log);
}

// Decides how the bout goes on after a beat, and also after a pass when the defender is not
// taking. The tests are ordered: a full table or an empty defending hand ends the bout before
// anyone is asked for another card.
void CardIsBeaten(TableState& table, const RandomInt& draw, EventLog* log) {
    // At this size every slot holds an attack and its answer, since each attack takes its own slot
    // and can be beaten once. Nothing is left open and nothing fits.
    if (table.cardsOnTable.size() == 2 * kSlots &&
        table.gameState != GameState::WaitingForAdditionalCardsToGrab) {
        SendAllCardsToGraveyard(table, draw, log);
        return;
    }
    if (table.Seat(table.defender).cards.empty()) {
        SendAllCardsToGraveyard(table, draw, log);
        return;
    }
    // Several cards may have been laid at once or added by transfer, so after one beat the
    // defender stays on turn until the rest are answered too.
    if (UnbeatenCount(table) > 0) {
        table.mover = table.defender;
        table.gameState = GameState::PlayerDefenderTurn;
        return;
    }
    // With everything beaten, the bout lasts as long as a seat that has not passed holds a fitting
    // card; when none does, the defence has succeeded.
    const int thrower = CheckWhoCanThrowAdditionalCards(table);
    if (thrower == 0) {
        SendAllCardsToGraveyard(table, draw, log);
        return;
    }
    table.mover = thrower;
    table.gameState = GameState::PlayerAttackerTurn;
    Log(log, {EventKind::MoverChanged, thrower});
}

// During a take a new card needs no answer, so the search for further throw-ins continues.
// Otherwise the defender has to respond.
void CardPlaced(TableState& table, const RandomInt& draw, EventLog* log) {
    if (table.gameState == GameState::WaitingForAdditionalCardsToGrab) {
        MoreCardsToGrab(table, draw, log);
        return;
    }
    table.gameState = GameState::PlayerDefenderTurn;
    table.mover = table.defender;
    Log(log, {EventKind::MoverChanged, table.mover});
}

// Called for the opening attack and after each beat. A beating card can bring a new value to the
// table, so seats that passed before get another chance to throw in.
void ClearTurnEnded(TableState& table) {
    for (Player& player : table.players) player.turnEnded = false;
}

// Whether the seat plays this card from its hand, or (variant 9, defending) from the open pile top.
bool PlaysFromHand(const TableState& table, int seat, int id) {
    // Ids outside the deck are refused here, before table.Card is asked for them.
    if (id < 0 || id >= table.deck.Size()) return false;
    const CardData& card = table.Card(id);
    return card.status == CardStatus::OnHands && card.player == seat;
}

bool PlaysInDefence(const TableState& table, int seat, int id) {
    // The test for id >= 0 is needed because OpenTopCard returns -1 when no pile card is playable;
    // without it an id of -1 would match.
    return PlaysFromHand(table, seat, id) || (id >= 0 && id == OpenTopCard(table));
}

}  // namespace

Rules Rules::For(int variantId, std::string typeName, int seats, int difficulty) {
    Rules rules;
    rules.variant = static_cast<Variant>(variantId);
    // The type name must be read before it is moved into the rules on the next line.
    rules.transfer = DeckShapeFor(typeName).transfer;
    rules.typeName = std::move(typeName);
    // Seat counts outside the range are corrected, not refused: 1 becomes 2, and anything above
    // kMaxSeats becomes kMaxSeats.
    rules.seats = std::clamp(seats, 2, kMaxSeats);
    rules.difficulty = difficulty;
    return rules;
}

// Looks up the type name that belongs to the variant. A variant without an entry is played with
// the type named here.
Rules Rules::For(Variant variant, int seats, int difficulty) {
    const VariantInfo* info = FindVariant(static_cast<int>(variant));
    return For(static_cast<int>(variant), info ? std::string(info->typeName) : "type-perevodnoy", seats,
               difficulty);
}

TableState NewTable(const Rules& rules) {
    TableState table;
    table.rules = rules;
    table.deck = GenerateDeck(rules.typeName, rules.variant);
    return table;
}

// Clears what belongs to one game. The rules, gameRound and lastTarvik are left alone, because the
// choice of the next opener depends on the last two.
void InitSettings(TableState& table) {
    table.cardsSentToGraveyard = 0;
    table.takesInRow = 0;
    table.fast = false;
    table.gameTurn = 0;
    table.mover = table.globalWhatPlayerIsMakingTurn = table.attacker = table.defender = 0;
    table.winner = table.loser = 0;
    table.finished = false;
    table.gameState = GameState::Idle;
    for (CardData& card : table.deck.cards) ResetCard(card);
    for (Player& player : table.players) {
        player.cards.clear();
        player.turnEnded = false;
        player.isActive = true;
    }
    table.cardsOnTable.clear();
    table.playersWhoAttackedInThisRound.clear();
    table.slotOccupied.fill(false);
    table.deck.pile.clear();
    table.deck.trump = kNoTrump;
}

// Deals one card at a time to the next seat below the limit. With three seats and a limit of 6,
// the order is 1, 2, 3, 1 and so on for 18 cards, and the rest stays in the pile. The first card
// is given without testing the limit, so the hands are expected to be empty at the start.
void DealCards(TableState& table, int firstPlayer, EventLog* log) {
    table.gameState = GameState::Draw;
    const int limit = table.rules.variant == Variant::WholeDeck ? kWholeDeckLimit : kCardsPerPlayer;
    int seat = firstPlayer;
    while (!table.deck.pile.empty()) {
        const int id = DrawTop(table);
        GiveCard(table, id, seat);
        Log(log, {EventKind::Dealt, seat, id});
        int next = 0;
        // The search goes one full round and so ends at the seat just served, which can receive
        // again if it alone is below the limit. If nobody is, next stays 0 and the deal ends.
        for (int k = 1; k <= table.Seats() && next == 0; ++k) {
            const int candidate = WrapSeat(table, seat + k);
            if (table.Seat(candidate).CardsOnHands() < limit) next = candidate;
        }
        if (next == 0) break;
        seat = next;
    }
}

// Sets for each seat which hands it may look into; entry 0 stands for seat 1. Difficulty 1 shows
// all, 3 and above show none without using a random number. For the values between, the upper
// bound of draw is exclusive, as the seat choice in FindFirstPlayer needs, so draw(1, 3) gives 1
// or 2 and 1 means visible.
void SetCardVisibilityForBots(TableState& table, const RandomInt& draw) {
    for (int seat = 1; seat <= table.Seats(); ++seat) {
        auto& flags = table.Seat(seat).visibleCardsToBot;
        for (int entry = 0; entry < table.Seats(); ++entry) {
            const int difficulty = table.rules.difficulty;
            bool visible = false;
            if (difficulty == 1)
                visible = true;
            else if (difficulty < 3)
                visible = draw(1, 3) == 1;
            flags.at(static_cast<size_t>(entry)) = visible;
        }
    }
}

void FindFirstPlayer(TableState& table, const RandomInt& draw, EventLog* log) {
    int seat = 0;
    int shown = -1;
    // Without an earlier loser the lowest trump in any hand decides. The strict comparison keeps
    // the first card found on a tie. If nobody holds a trump, the seat is drawn at random; if
    // another seat than the person has it, the card is passed to the log so it can be shown.
    if (table.gameRound == 1 || table.lastTarvik == 0) {
        int best = -1;
        for (int s = 1; s <= table.Seats(); ++s) {
            for (int id : table.Seat(s).cards) {
                if (table.IsTrump(id) && (best < 0 || table.Card(id).value < table.Card(best).value)) {
                    best = id;
                    seat = s;
                }
            }
        }
        if (seat == 0)
            seat = draw(1, table.Seats() + 1);
        else if (seat != 1)
            shown = best;
    } else {
        // The seat before the loser opens, so the loser is attacked first: with four seats and
        // loser 3, seat 2 attacks and 3 defends.
        seat = GetPrevousPlayerWithCards(table, table.lastTarvik);
    }
    table.mover = table.globalWhatPlayerIsMakingTurn = table.attacker = seat;
    table.defender = GetNextPlayerWithCards(table, seat);
    table.gameState = GameState::PlayerAttackerTurn;
    Log(log, {EventKind::FirstAttacker, seat, shown});
}

void StartGame(TableState& table, const RandomInt& draw, EventLog* log) {
    ShuffleForGame(table, draw);
    DealGame(table, draw, log, true);
}

void ShuffleForGame(TableState& table, const RandomInt& draw) {
    InitSettings(table);
    ShuffleDeck(table.deck, table.rules.variant, draw);
}

// Expects a shuffled, reset table from ShuffleForGame. The cards must be dealt before the opener
// is sought, since trumps in the hands decide it, and NewTurn comes last because it logs the
// mover. With discardPileNow false, a NoPile game keeps its pile until the caller runs
// DiscardPile.
void DealGame(TableState& table, const RandomInt& draw, EventLog* log, bool discardPileNow) {
    DealCards(table, 1, log);
    SetCardVisibilityForBots(table, draw);
    FindFirstPlayer(table, draw, log);
    if (table.rules.variant == Variant::OpenTop) ShowTopCard(table, log);
    if (discardPileNow) DiscardPile(table, log);
    SortHands(table);
    NewTurn(table, log);
}

// Acts in the NoPile variant and returns whether cards were removed. A second call finds the pile
// empty and returns false, without another event.
bool DiscardPile(TableState& table, EventLog* log) {
    if (table.rules.variant != Variant::NoPile || table.deck.pile.empty()) return false;
    std::vector<int> gone(table.deck.pile.rbegin(), table.deck.pile.rend());
    for (int id : gone) ToGraveyard(table.Card(id));
    table.deck.pile.clear();
    Log(log, {EventKind::PileDiscarded, 0, -1, 0, gone});
    return true;
}

void StartNextGame(TableState& table, const RandomInt& draw, EventLog* log) {
    // Raised before the start, so FindFirstPlayer sees a later round and lets the last loser
    // decide the opener.
    ++table.gameRound;
    StartGame(table, draw, log);
}

// Goes round once and tries the given seat last. It therefore returns that same seat when no other
// has cards, and 0 when nobody has; callers have to tell these cases apart.
int GetNextPlayerWithCards(const TableState& table, int seat) {
    for (int k = 1; k <= table.Seats(); ++k) {
        const int candidate = WrapSeat(table, seat + k);
        if (!table.Seat(candidate).cards.empty()) return candidate;
    }
    return 0;
}

int GetPrevousPlayerWithCards(const TableState& table, int seat) {
    for (int k = 1; k <= table.Seats(); ++k) {
        const int candidate = WrapSeat(table, seat - k);
        if (!table.Seat(candidate).cards.empty()) return candidate;
    }
    return 0;
}

int SeatsWithCards(const TableState& table) {
    int count = 0;
    for (int seat = 1; seat <= table.Seats(); ++seat) count += table.Seat(seat).cards.empty() ? 0 : 1;
    return count;
}

// Returns -1 when the hand holds no trump.
int LowestTrump(const TableState& table, int seat) {
    int best = -1;
    for (int id : table.Seat(seat).cards)
        if (table.IsTrump(id) && (best < 0 || table.Card(id).value < table.Card(best).value)) best = id;
    return best;
}

bool KnowsHand(const TableState& table, int seat, int other) {
    return other >= 1 && other <= kMaxSeats &&
           table.Seat(seat).visibleCardsToBot.at(static_cast<size_t>(other - 1));
}

// The seat's own entry is skipped, as it is filled at random like the others and says nothing
// about its own hand.
bool KnowsAllHands(const TableState& table, int seat) {
    for (int other = 1; other <= table.Seats(); ++other)
        if (other != seat && !KnowsHand(table, seat, other)) return false;
    return true;
}

// Returns the lowest free slot, or 0 when all are taken. The table layout relies on this order: up
// to three attacks lie in slots 1 to 3.
int FindFreeCardSlot(const TableState& table) {
    for (int slot = 1; slot <= kSlots; ++slot)
        if (!table.slotOccupied.at(static_cast<size_t>(slot - 1))) return slot;
    return 0;
}

bool AnyCardBeaten(const TableState& table) {
    for (int id : table.cardsOnTable)
        if (table.Card(id).cardIsBeaten) return true;
    return false;
}

int UnbeatenCount(const TableState& table) {
    int count = 0;
    for (int id : table.cardsOnTable) count += table.Card(id).cardIsBeaten ? 0 : 1;
    return count;
}

int AttackCardCount(const TableState& table) {
    int count = 0;
    for (int id : table.cardsOnTable) count += table.Card(id).cardType == CardType::Attacker ? 1 : 0;
    return count;
}

// Looks at attack and beating cards alike, so an answer of a new value opens that value for
// throw-ins.
bool ValueOnTable(const TableState& table, int value) {
    for (int id : table.cardsOnTable)
        if (table.Card(id).value == value) return true;
    return false;
}

bool CanThrowIn(const TableState& table, int card) {
    return table.rules.variant == Variant::AnyThrowIn || ValueOnTable(table, table.Card(card).value);
}

int OpenTopCard(const TableState& table) {
    if (table.rules.variant != Variant::OpenTop || table.deck.pile.empty()) return -1;
    return table.deck.pile.front();
}

// Finds who may add a card, starting with the last attacker and going round over the seats with
// cards, without the defender. With four seats, attacker 2 and defender 3, it tries 2, 4 and 1. A
// seat that passed or has no fitting card is skipped, and 0 means nobody can add one.
int CheckWhoCanThrowAdditionalCards(const TableState& table) {
    if (table.Seats() < 2) return 0;
    int candidate = table.attacker;
    for (int i = 0; i < table.Seats() - 1; ++i) {
        if (candidate < 1) return 0;
        const Player& player = table.Seat(candidate);
        if (!player.cards.empty() && !player.turnEnded) {
            for (int id : player.cards)
                if (CanThrowIn(table, id)) return candidate;
        }
        int next = GetNextPlayerWithCards(table, candidate);
        if (next == table.defender) next = GetNextPlayerWithCards(table, table.defender);
        // Getting the defender again after stepping past it means no other seat has cards, so the
        // search would only go in a circle.
        if (next == table.defender || next == 0) return 0;
        candidate = next;
    }
    return 0;
}

int TransferReceiver(const TableState& table) {
    const int receiver = GetNextPlayerWithCards(table, table.defender);
    if (receiver == 0 || receiver == table.defender) return 0;
    // The receiver must be able to answer the cards on the table and the one being added: with two
    // on the table it needs at least three in hand.
    if (table.Seat(receiver).CardsOnHands() < static_cast<int>(table.cardsOnTable.size()) + 1) return 0;
    return receiver;
}

// Decides on a move without changing the table. Only the mover can act, and the game state then
// separates attacking moves from defending ones. Apply, LegalMoves and the hints all ask here, so
// a rule changed here changes for all of them.
bool IsLegal(const TableState& table, int seat, const Move& move) {
    if (table.finished || seat < 1 || seat > table.Seats() || seat != table.mover) return false;
    const GameState state = table.gameState;
    const bool waiting = state == GameState::WaitingForAdditionalCardsToGrab;
    switch (move.kind) {
        case MoveKind::Attack: {
            if (state != GameState::PlayerAttackerTurn && !waiting) return false;
            if (move.cards.empty() || seat == table.defender) return false;
            for (size_t i = 0; i < move.cards.size(); ++i) {
                if (!PlaysFromHand(table, seat, move.cards[i])) return false;
                // Naming the same card twice would otherwise pass the tests below, as both copies
                // have the same value.
                for (size_t j = 0; j < i; ++j)
                    if (move.cards[j] == move.cards[i]) return false;
            }
            if (table.cardsOnTable.empty()) {
                if (move.cards.size() == 1) return true;
                if (!table.rules.transfer) return false;
                const int value = table.Card(move.cards.front()).value;
                for (int id : move.cards)
                    if (table.Card(id).value != value) return false;
                // The next seat with cards is the one that will have to answer, so its hand limits
                // the number of cards laid together. Against two cards, three of one value are
                // refused.
                const int defenderCards = table.Seat(GetNextPlayerWithCards(table, seat)).CardsOnHands();
                return static_cast<int>(move.cards.size()) <= std::min(defenderCards, kSlots);
            }
            if (move.cards.size() != 1) return false;
            return CanThrowIn(table, move.cards.front()) &&
                   (table.cardsOnTable.size() < 2 * kSlots || waiting) &&
                   !table.Seat(table.defender).cards.empty() && FindFreeCardSlot(table) != 0;
        }
        case MoveKind::Beat: {
            if (state != GameState::PlayerDefenderTurn || seat != table.defender || move.cards.size() != 1)
                return false;
            const int id = move.cards.front();
            if (!PlaysInDefence(table, seat, id) || !Has(table.cardsOnTable, move.target)) return false;
            const CardData& target = table.Card(move.target);
            if (target.cardIsBeaten || target.cardType != CardType::Attacker) return false;
            return Beats(table.Card(id), target, table.deck.trump, table.rules.variant);
        }
        case MoveKind::Transfer: {
            if (!table.rules.transfer || state != GameState::PlayerDefenderTurn || seat != table.defender)
                return false;
            // The transfer is open from the second bout on, and just until the defender beats a
            // card. Up to then all cards on the table share one value, so comparing with the first
            // one below is enough.
            if (move.cards.size() != 1 || table.gameTurn < 2 || table.cardsOnTable.empty() ||
                AnyCardBeaten(table))
                return false;
            const int id = move.cards.front();
            if (!PlaysInDefence(table, seat, id)) return false;
            if (table.Card(id).value != table.Card(table.cardsOnTable.front()).value) return false;
            return FindFreeCardSlot(table) != 0 && TransferReceiver(table) != 0;
        }
        case MoveKind::Pass:
            // The opener cannot pass on an empty table and has to lay a card, so every bout begins
            // with an attack.
            return (state == GameState::PlayerAttackerTurn || waiting) && !table.cardsOnTable.empty() &&
                   seat != table.defender;
        case MoveKind::Take:
            return state == GameState::PlayerDefenderTurn && seat == table.defender &&
                   UnbeatenCount(table) > 0;
    }
    return false;
}

// Builds candidate moves freely and lets IsLegal filter them, so no rule is repeated here. The
// result is empty when the game is finished or nobody is on turn.
std::vector<Move> LegalMoves(const TableState& table) {
    std::vector<Move> moves;
    if (table.finished || table.mover < 1) return moves;
    const int seat = table.mover;
    std::vector<int> sources = table.Seat(seat).cards;
    if (const int top = OpenTopCard(table); top >= 0) sources.push_back(top);
    auto add = [&](Move move) {
        if (IsLegal(table, seat, move)) moves.push_back(std::move(move));
    };
    for (int id : sources) {
        add(Move::Attack(id));
        add(Move::Transfer(id));
        for (int target : table.cardsOnTable) add(Move::Beat(id, target));
    }
    if (table.cardsOnTable.empty() && table.rules.transfer) {
        for (int id : table.Seat(seat).cards) {
            std::vector<int> same;
            for (int other : table.Seat(seat).cards)
                if (table.Card(other).value == table.Card(id).value) same.push_back(other);
            // A group is offered once, from its first card: for a hand of 7, 7, 9 the first 7
            // yields the pair and the second 7 is skipped.
            if (same.size() < 2 || same.front() != id) continue;
            const int limit =
                std::min(table.Seat(GetNextPlayerWithCards(table, seat)).CardsOnHands(), kSlots);
            // A group that is too large is cut to the first cards that fit. Smaller choices from
            // the group are not listed, although IsLegal would accept them.
            if (static_cast<int>(same.size()) > limit) same.resize(static_cast<size_t>(limit));
            if (same.size() >= 2) add(Move::AttackMany(same));
        }
    }
    add(Move::Pass());
    add(Move::Take());
    return moves;
}

// An illegal move returns false and leaves the table untouched. A legal one may run far beyond the
// move itself, through a refill and the start of a new bout or the end of the game, before this
// returns.
bool Apply(TableState& table, const Move& move, const RandomInt& draw, EventLog* log) {
    if (!IsLegal(table, table.mover, move)) return false;
    const bool waiting = table.gameState == GameState::WaitingForAdditionalCardsToGrab;
    switch (move.kind) {
        case MoveKind::Attack:
            if (table.cardsOnTable.empty()) ClearTurnEnded(table);
            // The waiting state must survive the placing, because CardPlaced reads it to tell a
            // throw-in during a take from a normal attack.
            if (!waiting) table.gameState = GameState::Idle;
            // The slot is looked up anew for each card, since each placed card occupies one.
            for (int id : move.cards) PlaceCardOnTableToBeat(table, id, FindFreeCardSlot(table), log);
            CardPlaced(table, draw, log);
            break;
        case MoveKind::Beat:
            ClearTurnEnded(table);
            if (!waiting) table.gameState = GameState::Idle;
            BeatingWithCard(table, move.cards.front(), move.target, log);
            CardIsBeaten(table, draw, log);
            break;
        case MoveKind::Transfer:
            table.mover = table.defender;
            // The same search as in TransferReceiver, so the seat found here is the one whose hand
            // size was checked. If seat 2 passes the attack on, seat 3 defends and seat 2 becomes
            // the attacker as its card is laid.
            table.defender = GetNextPlayerWithCards(table, table.mover);
            table.gameState = GameState::Idle;
            PlaceCardOnTableToBeat(table, move.cards.front(), FindFreeCardSlot(table), log);
            CardPlaced(table, draw, log);
            break;
        case MoveKind::Pass:
            // Set before the search below, which would otherwise choose the same seat again.
            table.Seat(table.mover).turnEnded = true;
            Log(log, {EventKind::Passed, table.mover});
            if (waiting)
                MoreCardsToGrab(table, draw, log);
            else
                CardIsBeaten(table, draw, log);
            break;
        case MoveKind::Take:
            Log(log, {EventKind::WantsToTake, table.mover});
            MoreCardsToGrab(table, draw, log);
            break;
    }
    // Drawn and taken cards are appended to the hands, so the order is restored after every move.
    SortHands(table);
    return true;
}

// Ends the bout as if it had been beaten, whatever lies on the table; no legality test is made
// here.
void DiscardBout(TableState& table, const RandomInt& draw, EventLog* log) {
    SendAllCardsToGraveyard(table, draw, log);
}

// The order depends on the trump suit, so a change of trump regroups the hands at the next call.
// The stable sort keeps cards that compare equal in their former order, so they do not swap places
// between moves.
void SortHands(TableState& table) {
    for (Player& player : table.players)
        std::stable_sort(player.cards.begin(), player.cards.end(), [&](int a, int b) {
            return SortByScore(table.Card(a), table.Card(b), table.deck.trump);
        });
}

}  // namespace tarvik
