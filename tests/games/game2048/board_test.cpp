/*
 * Checks the 2048 rules on plain boards, without a scene. A board is built from rows of numbers,
 * and a swipe then takes two calls: StartMove slides, merges and scores, and FinishMove decides
 * whether the turn ends in a spawn, a win, a loss or nothing. Between the two calls further swipes
 * and undo are refused. Chance comes in as a function, either a fixed list of draws or a seeded
 * source that repeats the same game. The last test plays random games and checks what must hold
 * after each turn.
 */
#include "games/game2048/board.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <numeric>
#include <set>

#include "games/game2048/saved_game.h"
#include "games/seeded.h"

namespace game2048 {
namespace {

using tarvik::testing::Seeded;

// rows[y - 1][x - 1]; 0 is a free cell.
Game GameFrom(const std::vector<std::vector<int>>& rows, int points = 0) {
    // The outer loop runs over x, so tiles are listed column by column. The first row is the top
    // one and y grows downwards: rows[0][2] becomes the tile at x 3, y 1.
    std::vector<SavedStateCell> tiles;
    const int side = static_cast<int>(rows.size());
    for (int x = 1; x <= side; ++x)
        for (int y = 1; y <= side; ++y)
            if (rows[y - 1][x - 1] != 0) tiles.push_back({x, y, rows[y - 1][x - 1]});
    return RestoredGame(side, points, tiles);
}

std::vector<std::vector<int>> Rows(const Game& game) {
    std::vector<std::vector<int>> rows(game.side, std::vector<int>(game.side, 0));
    for (const Tile& tile : game.tiles) rows[tile.y - 1][tile.x - 1] = tile.value;
    return rows;
}

// Draws replayed from a list, so a test can fix the spawn.
RandomRange Scripted(std::deque<int> draws) {
    // The list is captured by value and used up draw by draw. The asked range is ignored, so each
    // scripted number must fit it, and front on an empty deque is undefined, so an empty list
    // suits only turns that draw nothing.
    return [draws](int, int) mutable {
        const int v = draws.front();
        draws.pop_front();
        return v;
    };
}

TEST(Game2048, MovesSlideMergeAndScore) {
    struct Case {
        MoveDirections direction;
        std::vector<std::vector<int>> before, after;
        int gained;
    };
    // Merging starts at the wall the tiles move to, and a merged tile does not merge again in the
    // same move. Right on 2 2 2 0 gives 0 0 2 4, and 4 4 4 4 gives 8 8 for 16 points, not one 16.
    // In the last case the new 16 stops beside the old 16.
    const std::vector<Case> cases = {
        {MoveDirections::Right,
         {{2, 2, 2, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
         {{0, 0, 2, 4}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
         4},
        {MoveDirections::Right,
         {{4, 4, 4, 4}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
         {{0, 0, 8, 8}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
         16},
        {MoveDirections::Right,
         {{2, 0, 0, 2}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
         {{0, 0, 0, 4}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
         4},
        {MoveDirections::Left,
         {{0, 2, 2, 2}, {4, 4, 8, 8}, {0, 0, 0, 0}, {0, 0, 0, 0}},
         {{4, 2, 0, 0}, {8, 16, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
         28},
        {MoveDirections::Up,
         {{0, 0, 0, 0}, {2, 0, 0, 0}, {2, 0, 0, 0}, {2, 0, 0, 0}},
         {{4, 0, 0, 0}, {2, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
         4},
        {MoveDirections::Down,
         {{2, 0, 0, 0}, {2, 0, 0, 0}, {2, 0, 0, 0}, {0, 0, 0, 0}},
         {{0, 0, 0, 0}, {0, 0, 0, 0}, {2, 0, 0, 0}, {4, 0, 0, 0}},
         4},
        {MoveDirections::Down, {{2, 0, 8}, {4, 0, 8}, {2, 0, 16}}, {{2, 0, 0}, {4, 0, 16}, {2, 0, 16}}, 16},
    };
    for (const Case& c : cases) {
        Game game = GameFrom(c.before, 1000);
        const MoveReport report = StartMove(game, c.direction);
        EXPECT_TRUE(report.started && report.moved);
        EXPECT_EQ(Rows(game), c.after);
        EXPECT_EQ(game.points, 1000 + c.gained);
        int sum = 0;
        for (const Merge& merge : report.merges) sum += merge.value;
        EXPECT_EQ(sum, c.gained);
        EXPECT_FALSE(report.penalised);
    }
}

TEST(Game2048, SlideWithoutMergeCostsAHundredth) {
    // The hundredth is counted in whole points: 250 loses 2 and 150 loses 1, while 99 and 0 lose
    // nothing.
    for (auto [before, after] :
         std::vector<std::pair<int, int>>{{250, 248}, {99, 99}, {150, 149}, {100, 99}, {0, 0}}) {
        EXPECT_EQ(PenalisedPoints(before), after) << before;
        Game game = GameFrom({{2, 0, 0}, {0, 0, 0}, {0, 0, 0}}, before);
        const MoveReport report = StartMove(game, MoveDirections::Right);
        // The flag tells that the slide merged nothing, so it is set even where the points stay
        // the same.
        EXPECT_TRUE(report.penalised);
        EXPECT_EQ(game.points, after);
    }
}

TEST(Game2048, SwipeThatMovesNothingChangesNothing) {
    Game game = GameFrom({{2, 4, 2}, {0, 0, 0}, {0, 0, 0}}, 250);
    const MoveReport report = StartMove(game, MoveDirections::Up);
    EXPECT_TRUE(report.started);
    EXPECT_FALSE(report.moved);
    EXPECT_FALSE(report.penalised);
    // The turn still has to be finished, although nothing moved, before input is accepted again.
    // The empty script fits because no tile is drawn.
    EXPECT_EQ(FinishMove(game, Scripted({})).end, MoveEnd::NothingMoved);
    EXPECT_EQ(game.points, 250);
    EXPECT_EQ(game.tiles.size(), 3u);
    EXPECT_EQ(game.current, game.older);
    EXPECT_TRUE(AcceptsInput(game));
}

TEST(Game2048, SpawnTakesTheDrawnFreeCellAndAFourInSixOfAHundred) {
    // Free cells of a 3x3 board holding one tile at (1,1), x-major: (1,2) (1,3) (2,1) ...
    for (auto [r, value] : std::vector<std::pair<int, int>>{{0, 4}, {5, 4}, {6, 2}, {99, 2}}) {
        Game game = GameFrom({{2, 0, 0}, {0, 0, 0}, {0, 0, 0}});
        // The first draw is an index into the free cells, so 2 picks (2,1). The second picks the
        // value: 0 to 5 give a 4, 6 to 99 a 2.
        const std::optional<Tile> tile = Spawn(game, Scripted({2, r}));
        ASSERT_TRUE(tile);
        EXPECT_EQ(tile->x, 2);
        EXPECT_EQ(tile->y, 1);
        EXPECT_EQ(tile->value, value);
    }
    Game game = GameFrom({{2, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    StartMove(game, MoveDirections::Right);
    // The tile slid from (1,1) to (3,1), so (1,1) is now the first free cell and draw 0 picks it.
    const MoveEndReport end = FinishMove(game, Scripted({0, 50}));
    EXPECT_EQ(end.end, MoveEnd::Spawned);
    ASSERT_TRUE(end.spawned);
    EXPECT_EQ(ValueAt(game, 1, 1), 2);  // the first free cell, as the tile left it
}

TEST(Game2048, WinEndsBeforeTheSpawnAndIsReportedOnce) {
    Game game = GameFrom({{1024, 1024, 0}, {0, 0, 0}, {0, 0, 0}});
    StartMove(game, MoveDirections::Left);
    const MoveEndReport end = FinishMove(game, Scripted({}));
    EXPECT_EQ(end.end, MoveEnd::Won);
    EXPECT_FALSE(end.spawned);
    EXPECT_EQ(game.outcome, Outcome::Won);
    // After the end every input is ignored and nothing is booked again.
    EXPECT_FALSE(StartMove(game, MoveDirections::Right).started);
    EXPECT_EQ(FinishMove(game, Scripted({})).end, MoveEnd::None);
    EXPECT_FALSE(Undo(game));
    EXPECT_EQ(WriteSavedGame(game), "");
}

TEST(Game2048, FullBoardIsLostOnTheNextSwipeAndLossComesBeforeWin) {
    // Both boards are full with no equal neighbours. The one with 2048 in the corner could pass
    // for a win, but the result expected is still a loss, so the loss has to be decided first.
    for (int corner : {2, 2048}) {
        Game game = GameFrom({{corner, 4, 2}, {4, 2, 4}, {2, 4, 8}});
        EXPECT_FALSE(HasEqualNeighbours(game));
        EXPECT_EQ(game.outcome, Outcome::Playing);
        EXPECT_FALSE(StartMove(game, MoveDirections::Left).moved);
        EXPECT_EQ(FinishMove(game, Scripted({})).end, MoveEnd::Lost);
        EXPECT_FALSE(AcceptsInput(game));
    }
}

TEST(Game2048, UndoWaitsForTheEndOfTheMoveAndTogglesTwoPositions) {
    RandomRange random = Seeded{3};
    Game game = GameFrom({{2, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 4, 0}, {0, 0, 0, 0}}, 10);
    auto move = [&](MoveDirections direction) {
        ASSERT_TRUE(StartMove(game, direction).moved);
        // Mid-move the board may be full before its spawn: no undo may bring that back.
        EXPECT_FALSE(CanUndo(game));
        EXPECT_FALSE(Undo(game));
        EXPECT_FALSE(StartMove(game, direction).started);
        EXPECT_EQ(FinishMove(game, random).end, MoveEnd::Spawned);
        EXPECT_TRUE(CanUndo(game));
    };
    move(MoveDirections::Right);
    const Snapshot afterA{TileRecords(game), game.points};
    // This move is certain wherever the first spawn landed: after Right, column 4 holds tiles in
    // rows 1 and 3, so at least one of them has room below.
    move(MoveDirections::Down);
    const Snapshot afterB{TileRecords(game), game.points};
    ASSERT_TRUE(Undo(game));
    EXPECT_EQ((Snapshot{TileRecords(game), game.points}), afterA);
    ASSERT_TRUE(Undo(game));
    EXPECT_EQ((Snapshot{TileRecords(game), game.points}), afterB);
}

TEST(Game2048, DifficultySetsTheSide) {
    // 0 and 5 lie outside the levels 1 to 4 and get the same side as level 3.
    const std::map<int, int> sides = {{1, 8}, {2, 6}, {3, 4}, {4, 3}, {0, 4}, {5, 4}};
    for (auto [difficulty, side] : sides) EXPECT_EQ(BoardSide(difficulty), side);
    RandomRange random = Seeded{1};
    const Game game = NewGame(8, random);
    EXPECT_EQ(game.tiles.size(), 2u);
    EXPECT_EQ(game.current, game.older);
}

// Random swipes, undos and out-of-turn calls: the board stays consistent, the values add up and a save
// read back is the same game.
TEST(Game2048, RandomPlayKeepsTheBoardConsistent) {
    int ended = 0;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        RandomRange random = Seeded{seed};
        // The player draws from its own source, so the choice of swipes does not use up draws
        // meant for the spawns.
        Seeded player{seed * 7919};
        Game game = NewGame(BoardSide(1 + static_cast<int>(seed % 4)), random);
        for (int step = 0; step < 400 && !HasEnded(game); ++step) {
            // A merge keeps the sum of the values, so once the spawned tile is taken off again the
            // sum must match: 10 before, and 12 after with a new 2.
            const int before = std::accumulate(game.tiles.begin(), game.tiles.end(), 0,
                                               [](int s, const Tile& t) { return s + t.value; });
            const int action = player(0, 10);
            if (action == 0) {
                const Snapshot older = game.older;
                // Undo works even before the first move, because a new game starts with current
                // equal to older.
                ASSERT_TRUE(Undo(game));
                EXPECT_EQ(TileRecords(game), older.tiles);
                EXPECT_EQ(game.points, older.points);
                continue;
            }
            const int points = game.points;
            const MoveReport report = StartMove(game, static_cast<MoveDirections>(player(0, 4)));
            ASSERT_TRUE(report.started);
            EXPECT_FALSE(Undo(game));
            EXPECT_FALSE(StartMove(game, MoveDirections::Left).started);
            int gained = 0;
            for (const Merge& merge : report.merges) gained += merge.value;
            if (!report.penalised) EXPECT_EQ(game.points, points + gained);
            const MoveEndReport end = FinishMove(game, random);
            EXPECT_EQ(FinishMove(game, random).end, MoveEnd::None);
            int after = std::accumulate(game.tiles.begin(), game.tiles.end(), 0,
                                        [](int s, const Tile& t) { return s + t.value; });
            if (end.spawned) after -= end.spawned->value;
            EXPECT_EQ(after, before);

            std::set<std::pair<int, int>> cells;
            std::set<int> ids;
            for (const Tile& tile : game.tiles) {
                ASSERT_TRUE(tile.x >= 1 && tile.x <= game.side && tile.y >= 1 && tile.y <= game.side);
                ASSERT_TRUE(cells.insert({tile.x, tile.y}).second);
                ASSERT_TRUE(ids.insert(tile.id).second);
                ASSERT_TRUE(tile.value >= 2 && (tile.value & (tile.value - 1)) == 0);
            }
            if (HasEnded(game)) {
                ++ended;
                EXPECT_EQ(WriteSavedGame(game), "");
                break;
            }
            if (step % 8 != 0) continue;
            const SavedGameRead read = ReadSavedGame(WriteSavedGame(game));
            ASSERT_EQ(read.status, SaveStatus::Ok) << read.error;
            const GameStart again = StartGame(game.side, WriteSavedGame(game), random);
            ASSERT_TRUE(again.restored);
            EXPECT_EQ(TileRecords(again.game), TileRecords(game));
            EXPECT_EQ(again.game.points, game.points);
        }
    }
    // At least one of the forty games must end, or the checks on an ended game would never have
    // run.
    EXPECT_GT(ended, 0);
}

}  // namespace
}  // namespace game2048
