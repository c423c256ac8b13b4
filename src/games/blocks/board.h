// The block puzzle as a value: the 9 x 9 board, the figure table, the deals by difficulty, the placement
// test, the drop with its clearing of full rows, columns and 3 x 3 blocks and its points, the end of the
// game and the one-step undo. The scene controller applies these functions and draws what they report.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "games/common/random_range.h"

namespace blocks {

using RandomRange = tarvik::side::RandomRange;

constexpr int kSide = 9;
constexpr int kSlots = 3;
constexpr int kFigureCount = 45;
constexpr int kLeaderboardTurns = 30;

// One cell of a figure on its own 5 x 5 grid (1..5, centre (3, 3)); the centre lands on the anchor.
struct PuzzleFigureBlock {
    int x = 3;
    int y = 3;
};

// A board cell, x the column and y the row, both 1..9.
struct Cell {
    int x = 1;
    int y = 1;
    bool operator==(const Cell&) const = default;
    auto operator<=>(const Cell&) const = default;
};

enum class SizeClass { Small = 1, Medium = 2, Large = 3 };

// The cells of figure `id` in table order; empty for an id outside 1..45.
std::span<const PuzzleFigureBlock> FigureCells(int id);
SizeClass SizeClassOf(int id);

// A figure chosen at random for the difficulty (the size class first, then the figure within it).
int ChooseFigure(int difficulty, const RandomRange& random);
// Three figures with different ids.
std::array<int, kSlots> DealFigures(int difficulty, const RandomRange& random);

struct Board {
    std::array<bool, kSide * kSide> occupied{};
    bool At(int x, int y) const { return occupied[Index(x, y)]; }
    void Set(int x, int y, bool on) { occupied[Index(x, y)] = on; }
    static int Index(int x, int y) { return (x - 1) * kSide + (y - 1); }
    bool operator==(const Board&) const = default;
};

// The occupied cells in board order (x = 1..9, within each x y = 1..9), as snapshots and saves list them.
std::vector<Cell> OccupiedCells(const Board& board);
Board BoardFrom(const std::vector<Cell>& cells);

// Every figure cell lands inside the board on a free cell when the figure's centre is on the anchor.
bool CanFigureBePlaced(const Board& board, int anchorX, int anchorY, int id);
// Some anchor of the board takes the figure (every anchor is tried, also an occupied one, since a figure
// need not cover its own centre).
bool FigureFits(const Board& board, int id);
// The full rows, columns and blocks, in the order they are collected: row i then column i for i = 1..9,
// then blocks 1..9; a cell shared by two of them is listed twice. `count` is how many were full.
struct Completed {
    std::vector<Cell> cells;
    int count = 0;
};
Completed CompletedLines(const Board& board);
// What the preview shows: the lines that dropping figure `id` on the anchor would complete (none when
// the figure may not be dropped there).
Completed LinesCompletedBy(const Board& board, int anchorX, int anchorY, int id);

struct Snapshot {
    std::vector<Cell> cells;
    int points = 0;
    std::array<int, kSlots> figures{};
    bool operator==(const Snapshot&) const = default;
};

struct Game {
    int difficulty = 4;
    int points = 0;
    Board board;
    std::array<int, kSlots> slots{};  // figure id in slot 1, 2, 3; 0 for an empty slot
    int turnNumber = 0;               // turns of this visit; a restored game starts at 0 too
    bool undoPressed = false;         // undo is not available
    int lastComboMul = 0;
    bool ended = false;
    Snapshot current;  // after the last turn
    Snapshot saved;    // one turn earlier
};

struct DropReport {
    bool accepted = false;      // false: the slot is empty, the figure does not fit there or the game ended
    bool dealt = false;         // the slots had emptied and three new figures were dealt
    std::vector<Cell> cleared;  // distinct cells in clearing order; effect k starts 0.07 s * k after the drop
    int comboMul = 0;           // rows, columns and blocks completed; the notice shows when above 1
    int gained = 0;             // run the record check when not 0
    bool gameOver = false;      // reported once: book the game, clear the saved game
    bool refreshLeaderboard = false;
    std::array<bool, kSlots> fits{};  // ungreyed slot figures
};

struct UndoReport {
    bool done = false;
    bool gameOver = false;
    bool refreshLeaderboard = false;
    std::array<bool, kSlots> fits{};
};

// The fit search of the slot figures; an empty slot does not fit.
std::array<bool, kSlots> SlotFits(const Game& game);
bool CanUndo(const Game& game);

// A new game: three figures dealt, the first snapshot.
Game NewGame(int difficulty, const RandomRange& random);
// A game from a saved board and slots (already validated). Building each slot figure draws a size class,
// which is discarded, as every figure built does. `gameOver` tells of a restore in which nothing fits,
// which ends the game at once.
struct Restore {
    Game game;
    bool gameOver = false;
    bool refreshLeaderboard = false;
};
Restore RestoredGame(int difficulty, int points, const std::vector<Cell>& cells,
                     const std::array<int, kSlots>& figures, const RandomRange& random);

// Drops the figure of slot `slot` (1..3) with its centre on the anchor.
DropReport Drop(Game& game, int slot, int anchorX, int anchorY, const RandomRange& random);
// Back to the board, slots and points before the last drop: once per turn that cleared nothing.
UndoReport Undo(Game& game, const RandomRange& random);

}  // namespace blocks
