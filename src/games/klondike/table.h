// Klondike as a value: the 52 cards, the stock with its waste, four foundations and seven columns, the
// shuffle and deal by difficulty, drawing and recycling, the rules of every move, the undo history and
// the win. The scene controller turns drags, drops and taps into these calls and lays the piles out from
// the table afterwards; cards are told apart by suit and rank.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "games/common/random_range.h"

namespace klondike {

using RandomRange = tarvik::side::RandomRange;

enum class Suits { Bub = 1, Cherv = 2, Tref = 3, Pik = 4 };
enum class Ranks { A = 1, Two, Three, Four, Five, Six, Seven, Eight, Nine, Ten, J, Q, K };
enum class Colors { Red = 0, Black = 1 };
enum class PlaceType { Desk = 0, Deck = 1, Collection = 2, Column = 3 };
enum class DeckEventName { CardCreated = 0, DeckLocked = 1 };

constexpr int kColumns = 7;
constexpr int kCollections = 4;
constexpr int kCards = 52;

struct Card {
    Suits suit = Suits::Bub;
    Ranks rank = Ranks::A;
    bool faceUp = false;
    bool operator==(const Card&) const = default;
};

Colors ColorOf(Suits suit);
// The face picture's name: suit digit, "-", the rank ("2".."10", "a", "j", "q", "k"), ".png".
std::string FaceSpriteName(const Card& card);

// A pile: the deck (stock and waste together), a foundation 0..3 or a column 0..6, in list order.
struct Place {
    PlaceType type = PlaceType::Desk;
    int index = 0;
    bool operator==(const Place&) const = default;
};

struct Table {
    std::vector<Card> stock;  // bottom first; the last card is the top
    std::vector<Card> waste;  // oldest first; the last card is the top, the only one that moves
    std::array<std::vector<Card>, kCollections> collections;
    std::array<std::vector<Card>, kColumns> columns;  // the card at the column's origin first
    bool operator==(const Table&) const = default;
};

struct Rules {
    int numOpenCardAtTime = 1;   // cards turned per draw
    int numOpenCardsCycles = 1;  // passes through the stock
    bool showCards = false;      // the whole tableau is dealt face up
};
Rules RulesFor(int difficulty);

// One undoable move: where the cards came from and went, how many, and what the move changed besides.
struct HistoryItem {
    Place place;        // the pile the cards were in
    Place target;       // the pile they went to
    int count = 1;      // the card moved and the cards lying on it
    int deckIndex = 0;  // from the waste: the stock's count at the move, the card's place when it went back
    bool uncovered = false;  // the move turned the source column's new top card face up
};

struct Game {
    int difficulty = 3;
    Rules rules;
    Table table;
    int cyclesCounter = 0;  // recycles of the waste so far
    int moveCounter = 0;    // accepted moves, double-tap moves and undos; not draws
    std::vector<HistoryItem> history;
    bool won = false;
};

// 52 face-down cards, suit 1 Ace to King first, then suits 2, 3 and 4.
std::vector<Card> CreateDeck();
// `times` passes; in each, the card at every position p in turn moves to a position drawn from
// [0, count - 1), so never straight to the last place.
void Shuffle(std::vector<Card>& stock, int times, const RandomRange& random);
// A stock position for dealing: never the top while two or more cards remain.
int RandomStockIndex(int count, const RandomRange& random);
// Creates, shuffles (3 passes) and deals: column i gets i + 1 cards drawn at random from the stock.
Game NewGame(int difficulty, const RandomRange& random);

enum class StockTap {
    Nothing = 0,   // both piles empty with passes left
    Drew = 1,      // cards went from the stock to the waste
    Recycled = 2,  // the waste was turned back and the same tap drew (the click sounds twice)
    Locked = 3,    // no pass left: raise the deck-locked notice
};
StockTap TapStock(Game& game);
// The waste cards shown in the fan: the top min(cards per draw, waste count).
int VisibleWasteCards(const Game& game);

// A card to pick up: the pile and, in a column, the card's position (0 = the card at the origin).
// From the waste and the foundations only the top card moves and `depth` is not read.
struct Pick {
    Place place;
    int depth = 0;
};

const std::vector<Card>& Cards(const Table& table, Place place);  // the waste for the deck
// The card may be dragged: face up, and in a column the cards on it fall by one in alternating colours.
bool CanPickUp(const Game& game, Pick pick);
// A drop on `target` is accepted. A drop over a card that is not its pile's top card is refused by the
// controller before it asks.
bool CanMove(const Game& game, Pick pick, Place target);

struct MoveReport {
    bool accepted = false;
    Place target;
    bool uncovered = false;  // the source column's new top card was turned face up
    bool won = false;        // reported once: start the win animation
};
MoveReport Move(Game& game, Pick pick, Place target);
// A double tap sends a card with nothing on it to the first foundation in list order that takes it.
std::optional<Place> DoubleTapTarget(const Game& game, Pick pick);
MoveReport DoubleTap(Game& game, Pick pick);

struct UndoReport {
    bool done = false;
    Place from;            // where the cards were taken back from
    Place to;              // where they went back
    bool covered = false;  // the card that the move had uncovered was turned face down again
};
// Takes back the last move; draws and recycles are not undone. Counts as a move.
UndoReport Undo(Game& game);

// Every foundation is topped by a King.
bool CheckGameCompleted(const Game& game);

}  // namespace klondike
