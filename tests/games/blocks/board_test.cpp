/*
 * Plays the rules of the block puzzle without a scene: where figures fit, what a drop clears and
 * scores, when undo is allowed, what is dealt and when a game ends. Most tests restore a position
 * from a list of cells, change that Game in place through Drop and Undo, and compare the returned
 * report with the board, points and slots left behind. Cells and the slot number given to Drop
 * count from 1, while game.slots is indexed from 0 and holds 0 for an empty slot. The random
 * sources have fixed seeds, so a failure can be repeated.
 */
#include "games/blocks/board.h"

#include <gtest/gtest.h>

#include <set>

#include "games/blocks/saved_game.h"
#include "games/seeded.h"

namespace blocks {
namespace {

using tarvik::testing::Seeded;

// A restored game with the given cells and slots; restoring draws nothing that matters here.
Game With(const std::vector<Cell>& cells, std::array<int, kSlots> slots, int points = 0) {
    RandomRange random = Seeded{1};
    // The difficulty is always 4, and the tests that look at newly dealt figures rely on its range
    // of 5 to 18. Only the game is kept; a test that needs the restore's own gameOver calls
    // RestoredGame itself.
    return RestoredGame(4, points, cells, slots, random).game;
}

// Row y without the columns in `except`: Row(5, {5}) is eight cells with a gap at (5, 5), one cell
// short of a full line.
std::vector<Cell> Row(int y, std::set<int> except = {}) {
    std::vector<Cell> cells;
    for (int x = 1; x <= kSide; ++x)
        if (!except.count(x)) cells.push_back({x, y});
    return cells;
}

// The set drops cells that two parts share. Row(1, {1}) and block1 below both hold (2, 1) and (3,
// 1), so joining them gives 8 + 8 - 2 = 14 cells.
std::vector<Cell> Join(std::vector<std::vector<Cell>> parts) {
    std::set<Cell> all;
    for (const auto& part : parts) all.insert(part.begin(), part.end());
    return {all.begin(), all.end()};
}

TEST(Blocks, FigureTableHasItsCellCounts) {
    const std::vector<int> counts = {1, 2, 2, 4, 4, 4, 4, 4, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 3, 3, 5, 4, 5,
                                     5, 5, 5, 5, 5, 5, 5, 5, 4, 5, 5, 5, 7, 5, 5, 5, 7, 7, 7, 5, 5, 5};
    for (int id = 1; id <= kFigureCount; ++id) EXPECT_EQ(FigureCells(id).size(), counts[id - 1]) << id;
    // Ids run from 1 to 45. The ids just outside give an empty figure instead of reading past the
    // table.
    EXPECT_TRUE(FigureCells(0).empty());
    EXPECT_TRUE(FigureCells(46).empty());
    // Figures 27 and 43 are the same shape under two ids. This form of std::equal takes its length
    // from the first range alone, so it relies on both having the five cells checked above.
    EXPECT_TRUE(std::equal(FigureCells(27).begin(), FigureCells(27).end(), FigureCells(43).begin(),
                           [](auto a, auto b) { return a.x == b.x && a.y == b.y; }));
}

TEST(Blocks, FiveInARowFitsWithItsCentreOnColumnsThreeToSeven) {
    const Board empty;
    // The figure reaches two cells to each side of its centre, so x - 2 must be at least 1 and x +
    // 2 at most 9.
    for (int x = 1; x <= kSide; ++x) EXPECT_EQ(CanFigureBePlaced(empty, x, 4, 35), x >= 3 && x <= 7) << x;
    // Column 5 lies under every anchor that fits: 3 covers columns 1 to 5, and 7 covers 5 to 9.
    const Board blocked = BoardFrom({{5, 4}});
    for (int x = 3; x <= 7; ++x) EXPECT_FALSE(CanFigureBePlaced(blocked, x, 4, 35));
}

TEST(Blocks, FitSearchTriesAnchorsOverOccupiedCells) {
    // Everything is occupied except a U of seven cells around the occupied (5, 5): figure 36 fits only
    // with its empty centre over that cell.
    std::vector<Cell> cells;
    const std::set<Cell> hole = {{4, 4}, {6, 4}, {4, 5}, {6, 5}, {4, 6}, {5, 6}, {6, 6}};
    for (int x = 1; x <= kSide; ++x)
        for (int y = 1; y <= kSide; ++y)
            if (!hole.count({x, y})) cells.push_back({x, y});
    RandomRange random = Seeded{2};
    // The only fitting anchor is itself an occupied cell. A search that skipped occupied anchors
    // would find no place and end the game on restore.
    const Restore restore = RestoredGame(4, 0, cells, {36, 0, 0}, random);
    EXPECT_TRUE(CanFigureBePlaced(restore.game.board, 5, 5, 36));
    EXPECT_FALSE(restore.gameOver);
    EXPECT_EQ(SlotFits(restore.game), (std::array<bool, kSlots>{true, false, false}));
}

TEST(Blocks, DealsFollowTheDifficulty) {
    auto range = [](int a, int b) {
        std::set<int> ids;
        for (int i = a; i <= b; ++i) ids.insert(i);
        return ids;
    };
    auto join = [](std::set<int> a, const std::set<int>& b) {
        a.insert(b.begin(), b.end());
        return a;
    };
    // Difficulty 0 deals the same ids as 4. Difficulty 1 is the one with a gap: it starts at 4 and
    // leaves out 19 and 20.
    const std::vector<std::pair<int, std::set<int>>> cases = {
        {4, range(5, 18)}, {3, range(5, 34)},
        {2, range(5, 45)}, {1, join(join(range(4, 18), range(21, 34)), range(35, 45))},
        {0, range(5, 18)},
    };
    for (const auto& [difficulty, expected] : cases) {
        RandomRange random = Seeded{static_cast<std::uint64_t>(difficulty) + 10};
        std::set<int> seen;
        // 400 deals give 1200 ids for at most 41 different ones, enough for each to turn up. The
        // comparison of sets then catches both an id that should not be dealt and one that never
        // comes.
        for (int deal = 0; deal < 400; ++deal) {
            const auto ids = DealFigures(difficulty, random);
            EXPECT_TRUE(ids[0] != ids[1] && ids[1] != ids[2] && ids[0] != ids[2]);
            seen.insert(ids.begin(), ids.end());
        }
        EXPECT_EQ(seen, expected) << difficulty;
    }
}

TEST(Blocks, ClearingScoresCellsTimesLines) {
    struct Case {
        const char* name;
        std::vector<Cell> cells;
        int figure;
        Cell anchor;
        int cleared, mul, gained;
    };
    std::vector<Cell> column5;
    for (int y = 1; y <= kSide; ++y)
        if (y != 5) column5.push_back({5, y});
    std::vector<Cell> block1;
    for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 3; ++y)
            if (x != 1 || y != 1) block1.push_back({x, y});
    // A cell where two lines cross is cleared and counted once: the row and the column give 8 + 8
    // + 1 = 17 cells, times 2 lines = 34. In the last case column 4 is still open after the drop,
    // so nothing is cleared or scored.
    const std::vector<Case> cases = {
        {"one row", Row(5, {5}), 1, {5, 5}, 9, 1, 9},
        {"a row and a column crossing", Join({Row(5, {5}), column5}), 1, {5, 5}, 17, 2, 34},
        {"two rows", Join({Row(1, {1}), Row(2, {1})}), 3, {1, 2}, 18, 2, 36},
        {"a row and a block", Join({Row(1, {1}), block1}), 1, {1, 1}, 15, 2, 30},
        {"nothing full", Row(5, {4, 5}), 1, {5, 5}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Figure 7 in the second slot keeps the drop from being the last of its deal, so no new
        // figures are dealt.
        Game game = With(c.cells, {c.figure, 7, 0}, 100);
        // Asked before the drop, while the figure is not yet on the board: the lines it would
        // complete must match the multiplier the drop then reports.
        EXPECT_EQ(LinesCompletedBy(game.board, c.anchor.x, c.anchor.y, c.figure).count, c.mul) << c.name;
        RandomRange random = Seeded{4};
        const DropReport report = Drop(game, 1, c.anchor.x, c.anchor.y, random);
        ASSERT_TRUE(report.accepted) << c.name;
        EXPECT_EQ(report.cleared.size(), static_cast<size_t>(c.cleared)) << c.name;
        // A set as large as the list means that no cell was reported twice.
        EXPECT_EQ(std::set<Cell>(report.cleared.begin(), report.cleared.end()).size(), report.cleared.size());
        EXPECT_EQ(report.comboMul, c.mul) << c.name;
        EXPECT_EQ(report.gained, c.gained) << c.name;
        EXPECT_EQ(game.points, 100 + c.gained) << c.name;
        EXPECT_EQ(CompletedLines(game.board).count, 0);
        EXPECT_EQ(CanUndo(game), c.cleared == 0) << c.name;
    }
}

TEST(Blocks, UndoOnceAfterATurnThatClearedNothing) {
    RandomRange random = Seeded{6};
    // Row 9 lacks exactly the three cells that figure 9 covers from anchor (8, 9), so the later
    // drop from slot 1 completes it.
    Game game = With(Row(9, {7, 8, 9}), {9, 10, 22}, 40);
    EXPECT_FALSE(CanUndo(game));  // nothing to undo since the restore
    EXPECT_FALSE(Undo(game, random).done);
    const Snapshot before{OccupiedCells(game.board), game.points, game.slots};

    ASSERT_TRUE(Drop(game, 2, 5, 5, random).accepted);
    ASSERT_TRUE(Undo(game, random).done);
    EXPECT_EQ((Snapshot{OccupiedCells(game.board), game.points, game.slots}), before);
    // Undo goes back one turn only; a second one in a row is refused.
    EXPECT_FALSE(Undo(game, random).done);

    // The drop that completes row 9 clears it; undo stays off until the next drop.
    ASSERT_TRUE(Drop(game, 1, 8, 9, random).accepted);  // figure 9 covers (7..9, 9)
    EXPECT_FALSE(Undo(game, random).done);
    // Slot 2 still holds its figure, because the undo above put it back.
    ASSERT_TRUE(Drop(game, 2, 5, 5, random).accepted);
    EXPECT_TRUE(Undo(game, random).done);
}

TEST(Blocks, TheLastFigureOfADealBringsThreeNewOnesBeforeTheEndCheck) {
    RandomRange random = Seeded{8};
    // The single figure sits in slot 2, so dropping it empties all three slots. An end check made
    // before the new deal would find nothing that fits and end the game.
    Game game = With({}, {0, 1, 0});
    const DropReport report = Drop(game, 2, 1, 1, random);
    ASSERT_TRUE(report.accepted);
    EXPECT_TRUE(report.dealt);
    EXPECT_TRUE(
        std::all_of(game.slots.begin(), game.slots.end(), [](int id) { return id >= 5 && id <= 18; }));
    EXPECT_EQ(report.fits, (std::array<bool, kSlots>{true, true, true}));
}

TEST(Blocks, GameEndsOnceWhenNoFigureFits) {
    // A chequered board: no two free cells side by side, so figure 2 (two across) fits nowhere while
    // figure 1 still does; dropping figure 1 completes nothing and leaves only figure 2.
    std::vector<Cell> chequered;
    for (int x = 1; x <= kSide; ++x)
        for (int y = 1; y <= kSide; ++y)
            if ((x + y) % 2 == 0) chequered.push_back({x, y});
    RandomRange random = Seeded{3};
    Game game = With(chequered, {1, 2, 0}, 70);
    EXPECT_FALSE(game.ended);
    EXPECT_EQ(SlotFits(game), (std::array<bool, kSlots>{true, false, false}));
    // (1, 2) is free because 1 + 2 is odd. Slot 2 is still filled afterwards, so no deal comes to
    // the rescue and figure 2 alone decides the end.
    const DropReport report = Drop(game, 1, 1, 2, random);
    ASSERT_TRUE(report.accepted);
    EXPECT_FALSE(report.dealt);
    EXPECT_TRUE(report.gameOver);
    EXPECT_TRUE(game.ended);
    EXPECT_EQ(WriteSavedGame(game), "");
    EXPECT_FALSE(Drop(game, 2, 1, 4, random).accepted);
    EXPECT_FALSE(Undo(game, random).done);

    // A saved game in which nothing fits ends as it is restored.
    const std::string text = R"({"d":4,"p":70,"x":[1,1],"y":[1,3],"bf":[0,0,2]})";
    Game probe = With({}, {2, 0, 0});
    // The board is swapped in after the restore, so the probe is not marked as ended. An ended
    // game would be written as an empty string, and there would be nothing to restore.
    probe.board = BoardFrom(chequered);
    const GameStart start = StartGame(4, WriteSavedGame(probe), random);
    EXPECT_TRUE(start.restored);
    EXPECT_TRUE(start.gameOver);
    EXPECT_TRUE(start.clearSave);
    // The same figure with only two occupied cells still fits, so restoring it does not end the
    // game.
    EXPECT_FALSE(StartGame(4, text, random).gameOver);
}

// Random drops on random anchors (most of them illegal) and undos: cells add up, no full line survives a
// turn, the end comes exactly when nothing fits, and a save read back is the same game.
TEST(Blocks, RandomPlayKeepsTheBoardConsistent) {
    int ended = 0;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        RandomRange random = Seeded{seed};
        // The player's choices have a generator of their own, so they do not use up draws meant
        // for the deals.
        Seeded player{seed * 104729};
        const int difficulty = 1 + static_cast<int>(seed % 4);
        Game game = NewGame(difficulty, random);
        for (int step = 0; step < 600 && !game.ended; ++step) {
            if (player(0, 8) == 0) {
                const bool could = CanUndo(game);
                // Copied first, because the undo works on the game that holds it.
                const Snapshot saved = game.saved;
                ASSERT_EQ(Undo(game, random).done, could);
                if (could) EXPECT_EQ((Snapshot{OccupiedCells(game.board), game.points, game.slots}), saved);
                continue;
            }
            // The upper bound is exclusive: slots 1 to 3 and, below, coordinates 1 to 9.
            const int slot = player(1, 4);
            const int x = player(1, 10), y = player(1, 10);
            const int id = game.slots[slot - 1];
            // Worked out before the drop, which changes both the slot and the board it depends on.
            const bool legal = id != 0 && CanFigureBePlaced(game.board, x, y, id);
            const size_t before = OccupiedCells(game.board).size();
            const int points = game.points;
            const DropReport report = Drop(game, slot, x, y, random);
            ASSERT_EQ(report.accepted, legal);
            if (!legal) continue;
            // Cells before, plus the figure, minus those cleared: completing a lone row of eight
            // with figure 1 gives 8 + 1 - 9 = 0.
            EXPECT_EQ(OccupiedCells(game.board).size(),
                      before + FigureCells(id).size() - report.cleared.size());
            EXPECT_EQ(game.points, points + report.gained);
            EXPECT_EQ(CompletedLines(game.board).count, 0);
            const auto fits = SlotFits(game);
            EXPECT_EQ(report.fits, fits);
            EXPECT_EQ(report.gameOver, std::none_of(fits.begin(), fits.end(), [](bool f) { return f; }));
            for (int s = 0; s < kSlots; ++s)
                EXPECT_EQ(fits[s], game.slots[s] != 0 && FigureFits(game.board, game.slots[s]));
            if (report.gameOver) {
                ++ended;
                EXPECT_EQ(WriteSavedGame(game), "");
                EXPECT_FALSE(Drop(game, slot, x, y, random).accepted);
                break;
            }
            EXPECT_EQ(report.refreshLeaderboard, game.turnNumber % kLeaderboardTurns == 0);
            const GameStart again = StartGame(difficulty, WriteSavedGame(game), random);
            ASSERT_TRUE(again.restored) << again.fault;
            EXPECT_EQ(again.game.board, game.board);
            EXPECT_EQ(again.game.slots, game.slots);
            EXPECT_EQ(again.game.points, game.points);
        }
    }
    // Makes sure that at least one of the 40 games reached its end; otherwise the checks for a
    // finished game would have passed without running.
    EXPECT_GT(ended, 0);
}

}  // namespace
}  // namespace blocks
