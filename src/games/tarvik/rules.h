// The Tarvik table as a value: seats, deck, table pairs and the bout state, with the step functions
// that deal, apply one move (attack, beat, transfer, pass, take) and carry the flow on to the next
// decision, the refill and the end of a game. The scene's table animates what these functions decide.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "games/tarvik/cards.h"
#include "games/tarvik/deck.h"

namespace tarvik {

inline constexpr int kMaxSeats = 4;
inline constexpr int kCardsPerPlayer = 6;
inline constexpr int kSlots = 6;
inline constexpr int kWholeDeckLimit = 100;  // variant 14 deals the whole pile
// Once seat 1 is out, the take that is this many in a row (or more) sends the table to the discard
// pile: by the bots' ways the others could hand the same cards round for ever.
inline constexpr int kTakesBeforeDiscard = 50;

enum class GameState : std::uint8_t {
    Idle = 0,
    Draw = 1,
    PlayerAttackerTurn = 2,
    PlayerDefenderTurn = 3,
    DealCardsAfterTurn = 4,
    WaitingForAdditionalCardsToGrab = 5,
    WaitingForSync = 6,
};

struct Rules {
    Variant variant = Variant::Transfer;
    std::string typeName = "type-perevodnoy";
    int seats = 2;       // 2..4
    int difficulty = 4;  // 1 "devil" .. 4 "noob"
    bool transfer = true;

    // Rules for a content variant id and its picture name; the name decides deck and transfers.
    static Rules For(int variantId, std::string typeName, int seats, int difficulty);
    // Rules for one of the built-in variants under its own name.
    static Rules For(Variant variant, int seats, int difficulty);
};

struct Player {
    std::vector<int> cards;  // card ids, in the order of the last sort
    bool turnEnded = false;
    std::array<bool, kMaxSeats> visibleCardsToBot{};  // entry s - 1: this seat may use seat s's hand
    bool isActive = true;                             // false once it left the game (variant 17)

    int CardsOnHands() const { return static_cast<int>(cards.size()); }
};

enum class MoveKind : std::uint8_t { Attack, Beat, Transfer, Pass, Take };

// The move's kind as the logs and traces write it: "attack", "beat", "transfer", "pass" or "take".
constexpr const char* MoveKindName(MoveKind kind) {
    switch (kind) {
        case MoveKind::Attack:
            return "attack";
        case MoveKind::Beat:
            return "beat";
        case MoveKind::Transfer:
            return "transfer";
        case MoveKind::Pass:
            return "pass";
        case MoveKind::Take:
            return "take";
    }
    return "?";
}

struct Move {
    MoveKind kind = MoveKind::Pass;
    std::vector<int>
        cards;        // attack: one card, or several of one rank as the first attack of a transfer game
    int target = -1;  // beat: the attack card beaten

    static Move Attack(int card) { return {MoveKind::Attack, {card}, -1}; }
    static Move AttackMany(std::vector<int> cards) { return {MoveKind::Attack, std::move(cards), -1}; }
    static Move Beat(int card, int target) { return {MoveKind::Beat, {card}, target}; }
    static Move Transfer(int card) { return {MoveKind::Transfer, {card}, -1}; }
    static Move Pass() { return {MoveKind::Pass, {}, -1}; }
    static Move Take() { return {MoveKind::Take, {}, -1}; }
    bool operator==(const Move&) const = default;
};

// What a step did, in order, for the scene to animate.
enum class EventKind : std::uint8_t {
    Dealt,           // first deal: seat got card
    FirstAttacker,   // seat attacks first; card is its lowest trump to show (first game, a bot), or -1
    PileDiscarded,   // variant 12: cards left the pile
    Laid,            // seat laid card to attack, throw in or transfer
    Beaten,          // seat beat target with card
    Passed,          // seat is done
    WantsToTake,     // seat (the defender) chose to take
    Took,            // seat took cards from the table
    HandDiscarded,   // seat's cards went to the discard pile (variant 17)
    SeatLeft,        // seat ran out while moving and left the game (variant 17)
    Discarded,       // the table's cards went to the discard pile
    ReturnedToPile,  // the table's cards went back into the pile, which was shuffled again
    Drew,            // refill: seat drew card
    TrumpChanged,    // the trump suit became suit (card: the card that set it)
    TopCardShown,    // the pile's top card was turned up (variants 9 and 19)
    NewBout,         // seat attacks
    MoverChanged,    // seat is to move
    GameOver,        // winner in seat, loser in other
};

struct Event {
    EventKind kind;
    int seat = 0;
    int card = -1;
    int other = 0;  // target card of a beat, suit of a trump change, loser of the end
    std::vector<int> cards;
};
using EventLog = std::vector<Event>;

struct TableState {
    Rules rules;
    Deck deck;
    std::array<Player, kMaxSeats> players{};  // seat s is players[s - 1]
    std::vector<int> cardsOnTable;            // in the order laid
    std::vector<int> playersWhoAttackedInThisRound;
    std::array<bool, kSlots> slotOccupied{};

    GameState gameState = GameState::Idle;
    int mover = 0;                         // whatPlayerIsMakingTurn
    int globalWhatPlayerIsMakingTurn = 0;  // the bout's main attacker, where the refill starts
    int attacker = 0;                      // whose attack card was laid last
    int defender = 0;
    int gameRound = 1;
    int gameTurn = 0;  // bout counter, 1 in the first bout
    int lastTarvik = 0;
    int winner = 0;
    int loser = 0;
    int cardsSentToGraveyard = 0;
    int takesInRow = 0;     // takes since the last bout that ended beaten
    bool fast = false;      // seat 1 is out: the scene plays at fast speed
    bool finished = false;  // the game has its loser

    Player& Seat(int seat) { return players.at(static_cast<size_t>(seat - 1)); }
    const Player& Seat(int seat) const { return players.at(static_cast<size_t>(seat - 1)); }
    CardData& Card(int id) { return deck[id]; }
    const CardData& Card(int id) const { return deck[id]; }
    int Seats() const { return rules.seats; }
    bool IsTrump(int id) const { return tarvik::IsTrump(deck[id], deck.trump); }
};

// --- Set-up ---------------------------------------------------------------------------------------

// A new series: seats and the generated deck, before the first game.
TableState NewTable(const Rules& rules);
// One game of the series: per-game reset, shuffle, first deal, bots' knowledge, first attacker,
// variant 9 and 12 steps, and the first bout. Later games start after the loser of the last one.
void StartGame(TableState& table, const RandomInt& draw, EventLog* log = nullptr);
// The next game of a series (gameRound + 1).
void StartNextGame(TableState& table, const RandomInt& draw, EventLog* log = nullptr);

// StartGame in two steps, for a table that places its companions between the shuffle and the deal:
// the per-game reset and the shuffle, then everything from the first deal on.
void ShuffleForGame(TableState& table, const RandomInt& draw);
// With `discardPileNow` false, variant 12's pile stays until the table calls DiscardPile (half a second
// into the game, so a bot that decides at once still sees it).
void DealGame(TableState& table, const RandomInt& draw, EventLog* log, bool discardPileNow);
// Variant 12: every card left in the pile goes to the discard pile. False when there is nothing to do.
bool DiscardPile(TableState& table, EventLog* log = nullptr);

// The pieces of StartGame, for a table that animates them one by one.
void InitSettings(TableState& table);
void DealCards(TableState& table, int firstPlayer, EventLog* log = nullptr);
void SetCardVisibilityForBots(TableState& table, const RandomInt& draw);
void FindFirstPlayer(TableState& table, const RandomInt& draw, EventLog* log = nullptr);

// --- Seats ----------------------------------------------------------------------------------------

// The first seat after `seat` (wrapping) that holds cards; `seat` itself when no other does; 0 when
// nobody does.
int GetNextPlayerWithCards(const TableState& table, int seat);
int GetPrevousPlayerWithCards(const TableState& table, int seat);
int SeatsWithCards(const TableState& table);
// The seat's lowest trump (the first of equal ones), or -1.
int LowestTrump(const TableState& table, int seat);
bool KnowsHand(const TableState& table, int seat, int other);
bool KnowsAllHands(const TableState& table, int seat);

// --- Table queries --------------------------------------------------------------------------------

int FindFreeCardSlot(const TableState& table);  // 1..6, 0 when all are taken
bool AnyCardBeaten(const TableState& table);
int UnbeatenCount(const TableState& table);
int AttackCardCount(const TableState& table);
bool ValueOnTable(const TableState& table, int value);
// Whether the card may join the attack by its rank (variant 7: any card).
bool CanThrowIn(const TableState& table, int card);
// The pile's open top card in variant 9, or -1.
int OpenTopCard(const TableState& table);
// The next seat that may throw in, starting at `attacker`, skipping the defender; 0 for none.
int CheckWhoCanThrowAdditionalCards(const TableState& table);
// The seat that receives a transfer from the defender and may take it, or 0.
int TransferReceiver(const TableState& table);

// --- Moves ----------------------------------------------------------------------------------------

// Whether `seat` may make `move` now. This is the one test of the card input and of the bots' moves.
bool IsLegal(const TableState& table, int seat, const Move& move);
// Every legal move of the mover (several-card first attacks are listed one rank at a time as the
// single cards and the full set).
std::vector<Move> LegalMoves(const TableState& table);
// Applies the mover's move and carries the flow on to the next decision (or the end of the game).
// Returns false, changing nothing, when the move is not legal.
bool Apply(TableState& table, const Move& move, const RandomInt& draw, EventLog* log = nullptr);

// Hand order of every seat (stable, by SortByScore with the current trump).
void SortHands(TableState& table);

// The end of a bout that nobody adds to: the table's cards (none when the opener passed its turn) go to
// the discard pile, or back into the pile where the variant returns them, and the seats refill.
void DiscardBout(TableState& table, const RandomInt& draw, EventLog* log = nullptr);

}  // namespace tarvik
