/*
 * Plays the block puzzle as functions over plain Board and Game values, with all chance coming
 * from the RandomRange passed in. Drop is the main path: it tests the placement, fills the cells,
 * deals again when the slots are empty, clears and scores full lines, checks for the end and
 * records a snapshot. Undo and RestoredGame rebuild the board and slots from stored lists and go
 * through the same end check. Snapshots are taken last, when board, points and slots are final,
 * because Undo goes back to exactly what they hold.
 */
#include "games/blocks/board.h"

#include <algorithm>
#include <initializer_list>

namespace blocks {
namespace {

using F = PuzzleFigureBlock;

// Seven cells is the size of the largest figures, such as 36. Unused entries keep the default (3,
// 3), which looks like a real cell, so readers must stop at count.
struct Figure {
    std::array<F, 7> cells;
    int count;
};

// Evaluated at compile time for the table: a figure with more than seven cells would index past
// the array and fail to compile.
constexpr Figure Make(std::initializer_list<F> cells) {
    Figure figure{};
    figure.count = 0;
    for (const F& cell : cells) figure.cells[static_cast<size_t>(figure.count++)] = cell;
    return figure;
}

// Figure i + 1; cells as (x, y) on the 5 x 5 grid. 43 repeats 27, and 38 and 45 are not connected: both
// are dealt as they are.
constexpr std::array<Figure, kFigureCount> kFigures = {
    Make({{3, 3}}),                                                  // 1
    Make({{2, 3}, {3, 3}}),                                          // 2
    Make({{3, 2}, {3, 3}}),                                          // 3
    Make({{4, 2}, {2, 3}, {3, 3}, {4, 3}}),                          // 4
    Make({{3, 2}, {2, 3}, {3, 3}, {4, 3}}),                          // 5
    Make({{2, 2}, {3, 2}, {3, 3}, {4, 3}}),                          // 6
    Make({{2, 2}, {2, 3}, {3, 3}, {4, 3}}),                          // 7
    Make({{3, 2}, {4, 2}, {2, 3}, {3, 3}}),                          // 8
    Make({{2, 3}, {3, 3}, {4, 3}}),                                  // 9
    Make({{3, 2}, {3, 3}, {3, 4}}),                                  // 10
    Make({{3, 2}, {3, 3}, {4, 3}, {3, 4}}),                          // 11
    Make({{2, 2}, {2, 3}, {3, 3}, {3, 4}}),                          // 12
    Make({{3, 2}, {4, 2}, {3, 3}, {3, 4}}),                          // 13
    Make({{3, 2}, {2, 3}, {3, 3}, {2, 4}}),                          // 14
    Make({{2, 2}, {3, 2}, {3, 3}, {3, 4}}),                          // 15
    Make({{2, 3}, {3, 3}, {4, 3}, {3, 4}}),                          // 16
    Make({{2, 3}, {3, 3}, {4, 3}, {4, 4}}),                          // 17
    Make({{2, 3}, {3, 3}, {4, 3}, {2, 4}}),                          // 18
    Make({{3, 2}, {3, 3}, {4, 3}}),                                  // 19
    Make({{2, 3}, {3, 3}, {3, 4}}),                                  // 20
    Make({{2, 2}, {4, 2}, {2, 3}, {3, 3}, {4, 3}}),                  // 21
    Make({{2, 3}, {3, 3}, {4, 3}, {5, 3}}),                          // 22
    Make({{2, 2}, {2, 3}, {2, 4}, {3, 4}, {4, 4}}),                  // 23
    Make({{3, 2}, {2, 3}, {3, 3}, {4, 3}, {3, 4}}),                  // 24
    Make({{3, 2}, {4, 2}, {3, 3}, {2, 4}, {3, 4}}),                  // 25
    Make({{3, 2}, {3, 3}, {2, 4}, {3, 4}, {4, 4}}),                  // 26
    Make({{3, 2}, {4, 2}, {3, 3}, {3, 4}, {4, 4}}),                  // 27
    Make({{2, 3}, {3, 3}, {4, 3}, {2, 4}, {4, 4}}),                  // 28
    Make({{2, 2}, {3, 2}, {3, 3}, {2, 4}, {3, 4}}),                  // 29
    Make({{2, 2}, {2, 3}, {3, 3}, {4, 3}, {2, 4}}),                  // 30
    Make({{4, 2}, {2, 3}, {3, 3}, {4, 3}, {4, 4}}),                  // 31
    Make({{3, 1}, {3, 2}, {3, 3}, {3, 4}}),                          // 32
    Make({{2, 2}, {2, 3}, {3, 3}, {4, 3}, {4, 4}}),                  // 33
    Make({{2, 2}, {3, 2}, {4, 2}, {3, 3}, {3, 4}}),                  // 34
    Make({{1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}}),                  // 35
    Make({{2, 2}, {4, 2}, {2, 3}, {4, 3}, {2, 4}, {3, 4}, {4, 4}}),  // 36
    Make({{2, 2}, {2, 3}, {3, 3}, {3, 4}, {4, 4}}),                  // 37
    Make({{2, 2}, {4, 2}, {2, 3}, {3, 4}, {4, 4}}),                  // 38
    Make({{3, 1}, {3, 2}, {3, 3}, {3, 4}, {3, 5}}),                  // 39
    Make({{2, 2}, {3, 2}, {4, 2}, {2, 3}, {2, 4}, {3, 4}, {4, 4}}),  // 40
    Make({{2, 2}, {3, 2}, {4, 2}, {2, 3}, {4, 3}, {2, 4}, {4, 4}}),  // 41
    Make({{2, 2}, {3, 2}, {4, 2}, {4, 3}, {2, 4}, {3, 4}, {4, 4}}),  // 42
    Make({{3, 2}, {4, 2}, {3, 3}, {3, 4}, {4, 4}}),                  // 43
    Make({{3, 2}, {4, 2}, {2, 3}, {3, 3}, {2, 4}}),                  // 44
    Make({{2, 2}, {4, 2}, {4, 3}, {2, 4}, {3, 4}}),                  // 45
};

// The upper bound for drawing a size class, itself excluded: 4 allows classes 1 to 3, 3 leaves out
// Large, and 2 leaves only Small.
int ClassBound(int difficulty) {
    if (difficulty == 1 || difficulty == 2) return 4;
    if (difficulty == 3) return 3;
    return 2;
}

// Building a figure draws its size class first, also when the id is given; the draw is discarded then.
int BuildFigure(int id, int difficulty, const RandomRange& random) {
    // Leaving this draw out would shift every later draw taken from the same sequence.
    random(1, ClassBound(difficulty));
    return id;
}

std::array<bool, kSlots> FitsOf(const Board& board, const std::array<int, kSlots>& slots) {
    std::array<bool, kSlots> fits{};
    for (int i = 0; i < kSlots; ++i) fits[i] = slots[i] != 0 && FigureFits(board, slots[i]);
    return fits;
}

struct EndCheck {
    bool gameOver = false;
    bool refreshLeaderboard = false;
    std::array<bool, kSlots> fits{};
};

// After every turn, restore and undo: the game ends when no slot figure fits anywhere.
EndCheck CheckForEndGame(Game& game) {
    EndCheck check;
    check.fits = FitsOf(game.board, game.slots);
    // Empty slots count as not fitting, so three empty slots would end the game as well; Drop
    // deals before it checks.
    if (std::none_of(check.fits.begin(), check.fits.end(), [](bool fit) { return fit; })) {
        game.ended = true;
        check.gameOver = true;
    } else {
        // True at turns 0, 30, 60 and so on. A restored game is at turn 0, so it asks for a
        // refresh whenever something fits. Undo leaves the turn number alone, so undoing turn 30
        // asks again.
        check.refreshLeaderboard = game.turnNumber % kLeaderboardTurns == 0;
    }
    return check;
}

Snapshot Now(const Game& game) {
    return {OccupiedCells(game.board), game.points, game.slots};
}

// Both snapshots start out equal, so the first SaveState finds a valid earlier state to move into
// saved.
void FirstSaveState(Game& game) {
    game.current = Now(game);
    game.saved = game.current;
}

// Shifts the snapshots by one: after turn 5, saved holds the state after turn 4 and current that
// after turn 5. An ended game leaves both as they were.
void SaveState(Game& game) {
    if (game.ended) return;
    game.saved = game.current;
    game.current = Now(game);
}

// Adds the line only when all its cells are occupied. The board is not changed here, so one cell
// can still count for a row, a column and a block.
void Collect(const Board& board, const std::vector<Cell>& line, Completed& completed) {
    if (!std::all_of(line.begin(), line.end(), [&](const Cell& c) { return board.At(c.x, c.y); })) return;
    completed.cells.insert(completed.cells.end(), line.begin(), line.end());
    ++completed.count;
}

}  // namespace

std::span<const PuzzleFigureBlock> FigureCells(int id) {
    // Slot value 0 means empty and also ends up here, which gives callers an empty span instead of
    // a read before the table.
    if (id < 1 || id > kFigureCount) return {};
    const Figure& figure = kFigures[static_cast<size_t>(id - 1)];
    return {figure.cells.data(), static_cast<size_t>(figure.count)};
}

// These limits must agree with the ranges ChooseFigure draws from: 1 to 18, 19 to 34 and 35 to 45.
// The id is not checked, so 0 counts as Small.
SizeClass SizeClassOf(int id) {
    if (id <= 18) return SizeClass::Small;
    if (id <= 34) return SizeClass::Medium;
    return SizeClass::Large;
}

int ChooseFigure(int difficulty, const RandomRange& random) {
    const int size = random(1, ClassBound(difficulty));
    if (size == static_cast<int>(SizeClass::Small)) {
        // Upper bounds are excluded, so this gives 4 to 17 and, with the 1 added, figures 5 to 18.
        // At difficulty 1 a second draw replaces it and lets figure 4 in; figures 1 to 3 are not
        // chosen at any difficulty. The first draw is used up either way.
        int f = random(4, 18);
        if (difficulty == 1) f = random(3, 18);
        return f + 1;
    }
    if (size == static_cast<int>(SizeClass::Medium)) {
        // Gives figures 19 to 34, or 21 to 34 at difficulty 1, again with a second draw.
        int f = random(0, 16);
        if (difficulty == 1) f = random(2, 16);
        return 19 + f;
    }
    return 35 + random(0, 11);
}

// Redraws until the id is new, so a deal may use a varying number of draws. It can always finish:
// the smallest pool, figures 5 to 18, has 14 ids for three slots. Slots not yet filled hold 0,
// which is never drawn. Only ids are compared, so 27 and 43, which have the same shape, can be
// dealt together.
std::array<int, kSlots> DealFigures(int difficulty, const RandomRange& random) {
    std::array<int, kSlots> dealt{};
    for (int p = 0; p < kSlots; ++p) {
        int id = 0;
        do {
            id = ChooseFigure(difficulty, random);
        } while (std::find(dealt.begin(), dealt.end(), id) != dealt.end());
        dealt[p] = id;
    }
    return dealt;
}

std::vector<Cell> OccupiedCells(const Board& board) {
    std::vector<Cell> cells;
    for (int x = 1; x <= kSide; ++x)
        for (int y = 1; y <= kSide; ++y)
            if (board.At(x, y)) cells.push_back({x, y});
    return cells;
}

// Coordinates must already be within 1 to 9, as Set does not check them. A cell listed twice is
// simply set twice.
Board BoardFrom(const std::vector<Cell>& cells) {
    Board board;
    for (const Cell& cell : cells) board.Set(cell.x, cell.y, true);
    return board;
}

bool CanFigureBePlaced(const Board& board, int anchorX, int anchorY, int id) {
    const auto cells = FigureCells(id);
    // Without this test an empty slot's id 0 would pass the loop with no cell to object and count
    // as placeable.
    if (cells.empty()) return false;
    for (const PuzzleFigureBlock& cell : cells) {
        // Moves the figure's centre (3, 3) onto the anchor: with the anchor at x = 1, a cell at x
        // = 2 lands on 0 and is refused.
        const int x = anchorX + cell.x - 3;
        const int y = anchorY + cell.y - 3;
        // The bounds come first, so At is not asked about a cell outside the board.
        if (x < 1 || x > kSide || y < 1 || y > kSide || board.At(x, y)) return false;
    }
    return true;
}

// Anchors on the board are enough: in every figure of the table the centre lies within the span of
// its cells, so a figure that is wholly on the board has its centre there too.
bool FigureFits(const Board& board, int id) {
    for (int y = 1; y <= kSide; ++y)
        for (int x = 1; x <= kSide; ++x)
            if (CanFigureBePlaced(board, x, y, id)) return true;
    return false;
}

Completed CompletedLines(const Board& board) {
    Completed completed;
    for (int i = 1; i <= kSide; ++i) {
        std::vector<Cell> row, column;
        for (int j = 1; j <= kSide; ++j) {
            row.push_back({j, i});
            column.push_back({i, j});
        }
        Collect(board, row, completed);
        Collect(board, column, completed);
    }
    for (int b = 0; b < kSide; ++b) {
        // Blocks are numbered downwards first, then to the right: b = 5 gives x0 = 4 and y0 = 7,
        // the block of columns 4 to 6 and rows 7 to 9.
        const int x0 = 1 + (b / 3) * 3;
        const int y0 = 1 + (b % 3) * 3;
        std::vector<Cell> block;
        for (int y = y0; y < y0 + 3; ++y)
            for (int x = x0; x < x0 + 3; ++x) block.push_back({x, y});
        Collect(board, block, completed);
    }
    return completed;
}

Completed LinesCompletedBy(const Board& board, int anchorX, int anchorY, int id) {
    if (!CanFigureBePlaced(board, anchorX, anchorY, id)) return {};
    // Works on a copy, so a preview leaves the game untouched, and uses the same line search as
    // Drop, so both agree on what is completed.
    Board after = board;
    for (const PuzzleFigureBlock& cell : FigureCells(id))
        after.Set(anchorX + cell.x - 3, anchorY + cell.y - 3, true);
    return CompletedLines(after);
}

std::array<bool, kSlots> SlotFits(const Game& game) {
    return FitsOf(game.board, game.slots);
}

// At turn 0 there is no drop to take back. undoPressed is set by a clearing turn and by an undo
// itself, and the next accepted drop resets it.
bool CanUndo(const Game& game) {
    return !game.ended && game.turnNumber != 0 && !game.undoPressed;
}

Game NewGame(int difficulty, const RandomRange& random) {
    Game game;
    game.difficulty = difficulty;
    game.slots = DealFigures(difficulty, random);
    // Has to follow the deal, since the snapshot copies the slots.
    FirstSaveState(game);
    return game;
}

Restore RestoredGame(int difficulty, int points, const std::vector<Cell>& cells,
                     const std::array<int, kSlots>& figures, const RandomRange& random) {
    Restore restore;
    Game& game = restore.game;
    game.difficulty = difficulty;
    game.points = points;
    game.board = BoardFrom(cells);
    // Draws once for each filled slot and not at all for empty ones, so the number of draws
    // depends on the saved slots.
    for (int i = 0; i < kSlots; ++i)
        if (figures[i] != 0) game.slots[i] = BuildFigure(figures[i], difficulty, random);
    const EndCheck check = CheckForEndGame(game);
    restore.gameOver = check.gameOver;
    restore.refreshLeaderboard = check.refreshLeaderboard;
    FirstSaveState(game);
    return restore;
}

DropReport Drop(Game& game, int slot, int anchorX, int anchorY, const RandomRange& random) {
    DropReport report;
    // Refused drops return before anything is changed or drawn, so the caller can try again with
    // the same game.
    if (game.ended || slot < 1 || slot > kSlots) return report;
    const int id = game.slots[slot - 1];
    if (id == 0 || !CanFigureBePlaced(game.board, anchorX, anchorY, id)) return report;
    report.accepted = true;
    for (const PuzzleFigureBlock& cell : FigureCells(id))
        game.board.Set(anchorX + cell.x - 3, anchorY + cell.y - 3, true);
    game.slots[slot - 1] = 0;
    // The new deal comes before the clearing and does not look at the board; the end check below
    // then judges the new figures.
    if (std::all_of(game.slots.begin(), game.slots.end(), [](int s) { return s == 0; })) {
        game.slots = DealFigures(game.difficulty, random);
        report.dealt = true;
    }

    game.lastComboMul = 0;
    ++game.turnNumber;
    game.undoPressed = false;
    // The whole board is searched, not just the lines the figure touches. Clearing waits until all
    // lines are collected, or emptying a row would break a column that crosses it.
    const Completed completed = CompletedLines(game.board);
    game.lastComboMul = completed.count;
    if (completed.count > 0) {
        game.undoPressed = true;  // no undo after a clearing turn
        for (const Cell& cell : completed.cells) {
            if (!game.board.At(cell.x, cell.y)) continue;  // shared by two lines: cleared once
            game.board.Set(cell.x, cell.y, false);
            report.cleared.push_back(cell);
        }
        // Points are distinct cells times completed lines: a row and a column that cross clear 9 +
        // 9 - 1 = 17 cells, worth 17 * 2 = 34.
        report.gained = static_cast<int>(report.cleared.size()) * game.lastComboMul;
        game.points += report.gained;
    }
    report.comboMul = game.lastComboMul;

    // Has to come after the clearing, as the freed cells may let a slot figure fit.
    const EndCheck check = CheckForEndGame(game);
    report.gameOver = check.gameOver;
    report.refreshLeaderboard = check.refreshLeaderboard;
    report.fits = check.fits;
    SaveState(game);
    return report;
}

UndoReport Undo(Game& game, const RandomRange& random) {
    UndoReport report;
    if (!CanUndo(game)) return report;
    report.done = true;
    // Blocks a second undo until the next drop.
    game.undoPressed = true;
    game.points = game.saved.points;
    game.slots = {};
    // The random sequence is not wound back, and rebuilding the figures draws from it again.
    // Undoing a drop that caused a deal therefore discards the dealt figures, and the next deal
    // will usually bring others.
    for (int i = 0; i < kSlots; ++i)
        if (game.saved.figures[i] != 0)
            game.slots[i] = BuildFigure(game.saved.figures[i], game.difficulty, random);
    game.board = BoardFrom(game.saved.cells);
    const EndCheck check = CheckForEndGame(game);
    report.gameOver = check.gameOver;
    report.refreshLeaderboard = check.refreshLeaderboard;
    report.fits = check.fits;
    // Moves the undone state into saved and the state gone back to into current, so the next drop
    // again has the right position one turn behind it.
    SaveState(game);
    return report;
}

}  // namespace blocks
