// Spider solitaire as a value: 104 cards in eight suit sets by difficulty, ten columns, five stock piles,
// the drag and drop rules, row deals, the removal of completed King-to-Ace runs, the undo history and
// the win. The scene controller turns drags and taps into these calls and lays the columns out from the
// table afterwards; cards are told apart by their creation number.
#pragma once

#include <array>
#include <vector>

#include "games/common/random_range.h"

namespace spider {

using RandomRange = tarvik::side::RandomRange;

constexpr int kColumns = 10;
constexpr int kCards = 104;
constexpr int kStockPiles = 5;
constexpr int kRuns = 8;
constexpr int kRunLength = 13;
// Nominals: 1..9 are the ranks 2..10, 10 the Jack, 11 the Queen, 12 the King, 13 the Ace.
constexpr int kKing = 12;
constexpr int kAce = 13;

struct SpiderCard {
    int nominal = 1;
    int suit = 1;
    int cardIndex = 0;  // creation number 1..104
    bool isShowed = false;
    bool operator==(const SpiderCard&) const = default;
};

// The suit of each of the eight 13-card sets.
std::array<int, kRuns> SuitConvert(int difficulty);
bool UndoAllowed(int difficulty);  // not at difficulty 1
// The card's picture in the face sheet: each suit's 13 faces in the order 2..10, A, J, K, Q.
int FacePicture(const SpiderCard& card);

struct Table {
    std::array<std::vector<SpiderCard>, kColumns> columns;  // the card at the column's base first
    std::vector<std::vector<SpiderCard>> stock;             // piles, the next to deal last; each bottom first
    std::vector<std::vector<SpiderCard>> removed;           // completed runs, King first
    bool operator==(const Table&) const = default;
};

// One undo step: a drop of `count` cards from column `from` to column `to`, or a row deal.
struct SpiderLogRecord {
    int cardIndex = 0;  // the moved card; 0 for a row deal
    int from = 0;
    int to = 0;
    int count = 0;
    bool isOldOpened = false;  // the drop uncovered a face-down card, which was turned face up
    bool isRowAdded = false;
};

struct Game {
    int difficulty = 4;
    Table table;
    int movesCount = 0;  // accepted drops
    // The undo history, newest last. A run removal clears it: a removed run is never taken back.
    std::vector<SpiderLogRecord> gameHistoryLog;
    bool won = false;
};

// Eight sets of 13 face-down cards in creation order (set k has suit SuitConvert[k], nominals 1..13).
std::vector<SpiderCard> GenerateDeck(int difficulty);
// 100 times a card at a position drawn from [0, 104) goes to the front: the shuffle the deal expects.
void ShuffleDeck(std::vector<SpiderCard>& deck, const RandomRange& random);
// Creates, shuffles and deals: 54 cards to the columns from the end of the deck (the last of each face
// up), then 50 into five stock piles.
Game NewGame(int difficulty, const RandomRange& random);

// The card may be dragged: face up, with a same-suit run falling by one (a two under an Ace) on it.
bool IsDraggable(const Game& game, int column, int depth);
// A face-up card that may not be dragged, shown tinted.
bool IsDimmed(const Game& game, int column, int depth);
// The card (with the cards on it) may be dropped on column `target`: any card on an empty column;
// otherwise no King, nothing on an Ace, and the card is one lower than the target's top (an Ace on a
// two), whatever the suits.
bool CanDrop(const Game& game, int column, int depth, int target);

struct RemovedRun {
    int column = 0;
    std::vector<SpiderCard> cards;  // exactly 13, King first
};

struct DropReport {
    bool accepted = false;
    bool opened = false;     // the source column's new top card was turned face up
    bool completed = false;  // a completed run lies on a column, to be removed a moment later
};
DropReport Drop(Game& game, int column, int depth, int target);

// A row deal needs every column occupied and a pile left in the stock.
bool CanDealRow(const Game& game);
struct RowDealReport {
    bool dealt = false;
    std::vector<RemovedRun> removed;  // runs still waiting, removed before the deal
    bool won = false;                 // those were the last runs: nothing is dealt
    bool completed = false;           // a dealt card completed a run, to be removed a moment later
};
// Removes any run still waiting first, so that no dealt card lands on its Ace.
RowDealReport DealRow(Game& game);

bool CanUndo(const Game& game);
struct UndoReport {
    bool done = false;
    bool rowDeal = false;    // the ten dealt cards went back into a new stock pile
    bool covered = false;    // the card the drop had uncovered was turned face down again
    bool completed = false;  // a completed run still lies on a column
};
UndoReport Undo(Game& game);

// A run of 13 cards from King to Ace in one suit lies on top of a column. It stays there, still in play,
// until it is removed; the scene removes it 0.2 s after the change that completed it.
bool HasCompletedRun(const Game& game);
struct RemovalReport {
    std::vector<RemovedRun> removed;  // the runs still complete at the removal
    bool won = false;                 // the eighth run went: reported once, open the game-over window
};
// Puts every completed run aside, turns up the card it lay on, and clears the undo history, which never
// goes back past a removal.
RemovalReport RemoveCompletedRuns(Game& game);

}  // namespace spider
