/*
 * Carries out the rules of 2048 on a Game passed in by the caller; nothing is kept between calls
 * outside it. A move takes two calls: StartMove slides, merges and slides again, and FinishMove
 * checks for the end, then spawns a tile and rotates the snapshots. The moving flag links the two
 * and blocks further moves and undos until FinishMove clears it. The passes work on a temporary
 * grid of indexes into the tile list, which must be rebuilt whenever tiles are removed from that
 * list.
 */
#include "games/game2048/board.h"

#include <algorithm>

namespace game2048 {
namespace {

// Cells are indexed x-major, the order in which the board is enumerated.
int CellIndex(int side, int x, int y) {
    // Coordinates start at 1, indexes at 0: on a side of 4, (1, 1) is 0, (2, 3) is 6 and (4, 4) is
    // 15. Coordinates are not checked, so they must lie on the board.
    return (x - 1) * side + (y - 1);
}

// The tile index at each cell, or -1.
std::vector<int> Grid(const Game& game) {
    // The entries are positions in game.tiles, not tile ids; removing or reordering tiles makes
    // them stale.
    std::vector<int> grid(static_cast<size_t>(game.side * game.side), -1);
    for (size_t i = 0; i < game.tiles.size(); ++i)
        grid[CellIndex(game.side, game.tiles[i].x, game.tiles[i].y)] = static_cast<int>(i);
    return grid;
}

struct Cell {
    int x;
    int y;
};

// The line with index `line` (a row for Left/Right, a column for Up/Down), from the destination edge back.
std::vector<Cell> Line(int side, MoveDirections direction, int line) {
    std::vector<Cell> cells;
    for (int i = 0; i < side; ++i) {
        switch (direction) {
            case MoveDirections::Right:
                cells.push_back({side - i, line});
                break;
            case MoveDirections::Left:
                cells.push_back({1 + i, line});
                break;
            case MoveDirections::Down:
                cells.push_back({line, side - i});
                break;
            case MoveDirections::Up:
                cells.push_back({line, 1 + i});
                break;
        }
    }
    return cells;
}

// Packs every line against the destination edge, keeping the tiles' order. True when a tile moved.
bool SlidePass(Game& game, std::vector<int>& grid, MoveDirections direction, std::vector<Slide>& slides) {
    bool moved = false;
    for (int line = 1; line <= game.side; ++line) {
        const std::vector<Cell> cells = Line(game.side, direction, line);
        for (size_t target = 0; target < cells.size(); ++target) {
            int& to = grid[CellIndex(game.side, cells[target].x, cells[target].y)];
            if (to >= 0) continue;
            // The nearest tile behind the gap is pulled in, which keeps the order. Grid and tile
            // change together, and the emptied cell can be filled by a later tile of the same
            // line.
            for (size_t source = target + 1; source < cells.size(); ++source) {
                int& from = grid[CellIndex(game.side, cells[source].x, cells[source].y)];
                if (from < 0) continue;
                to = from;
                from = -1;
                Tile& tile = game.tiles[static_cast<size_t>(to)];
                tile.x = cells[target].x;
                tile.y = cells[target].y;
                slides.push_back({tile.id, tile.x, tile.y});
                moved = true;
                break;
            }
        }
    }
    return moved;
}

// Merges equal neighbours from the destination edge back; a freed cell cannot merge again in this pass.
void MergePass(Game& game, std::vector<int>& grid, MoveDirections direction, std::vector<Merge>& merges,
               std::vector<bool>& absorbed) {
    for (int line = 1; line <= game.side; ++line) {
        const std::vector<Cell> cells = Line(game.side, direction, line);
        for (size_t i = 0; i + 1 < cells.size(); ++i) {
            int& near = grid[CellIndex(game.side, cells[i].x, cells[i].y)];
            int& far = grid[CellIndex(game.side, cells[i + 1].x, cells[i + 1].y)];
            // The gap left by a merge stops chains: 2 2 4 becomes 4 _ 4, not 8, and 2 2 2 2
            // becomes 4 _ 4 _. The pair nearest the destination goes first, so 2 2 2 becomes 4 _
            // 2.
            if (near < 0 || far < 0) continue;
            Tile& keep = game.tiles[static_cast<size_t>(near)];
            const Tile& gone = game.tiles[static_cast<size_t>(far)];
            if (keep.value != gone.value) continue;
            keep.value *= 2;
            game.points += keep.value;
            merges.push_back({keep.id, gone.id, keep.value});
            // The tile is only marked here; erasing it now would shift the indexes that the grid
            // still holds.
            absorbed[static_cast<size_t>(far)] = true;
            far = -1;
        }
    }
}

void TakeFirstSnapshot(Game& game) {
    // Both snapshots start equal, so an undo before the first completed move brings back the same
    // position.
    game.current = {TileRecords(game), game.points};
    game.older = game.current;
}

// Rotates the snapshots after a completed move or an undo.
void SaveState(Game& game) {
    if (HasEnded(game)) return;
    game.older = game.current;
    game.current = {TileRecords(game), game.points};
}

// The id counter runs on instead of restarting, so replaced tiles never share an id with the new
// ones.
void PlaceTiles(Game& game, const std::vector<SavedStateCell>& records) {
    game.tiles.clear();
    for (const SavedStateCell& record : records)
        game.tiles.push_back({game.nextTileId++, record.x, record.y, record.value});
}

}  // namespace

int BoardSide(int difficulty) {
    switch (difficulty) {
        case 1:
            return 8;
        case 2:
            return 6;
        case 3:
            return 4;
        case 4:
            return 3;
        default:
            return 4;
    }
}

bool IsBoardSide(int side) {
    return side == 3 || side == 4 || side == 6 || side == 8;
}

// The loss is cut to whole points: 250 points lose 2 and become 248, while 50 points lose nothing.
int PenalisedPoints(int points) {
    // Single precision on purpose: it is the rule the players' scores were made with.
    return points - static_cast<int>(static_cast<float>(points) * 0.01f);
}

Game NewGame(int side, const RandomRange& random) {
    Game game;
    game.side = side;
    Spawn(game, random);
    Spawn(game, random);
    TakeFirstSnapshot(game);
    return game;
}

Game RestoredGame(int side, int points, const std::vector<SavedStateCell>& tiles) {
    Game game;
    game.side = side;
    game.points = points;
    PlaceTiles(game, tiles);
    TakeFirstSnapshot(game);
    return game;
}

std::optional<Tile> Spawn(Game& game, const RandomRange& random) {
    const std::vector<int> grid = Grid(game);
    std::vector<Cell> free;
    for (int x = 1; x <= game.side; ++x)
        for (int y = 1; y <= game.side; ++y)
            if (grid[CellIndex(game.side, x, y)] < 0) free.push_back({x, y});
    // A full board returns before either draw, so the random sequence does not advance.
    if (free.empty()) return std::nullopt;
    // The upper bound of the generator must be exclusive, or the draw could index one past the
    // free cells. In the same way 0 to 5 out of 0 to 99 makes a 4. Swapping the two draws would
    // change the games that a seed produces.
    const Cell cell = free[static_cast<size_t>(random(0, static_cast<int>(free.size())))];
    const int value = random(0, 100) <= 5 ? 4 : 2;
    game.tiles.push_back({game.nextTileId++, cell.x, cell.y, value});
    return game.tiles.back();
}

bool AcceptsInput(const Game& game) {
    return !game.moving && !HasEnded(game);
}

bool HasEnded(const Game& game) {
    return game.outcome != Outcome::Playing;
}

int ValueAt(const Game& game, int x, int y) {
    for (const Tile& tile : game.tiles)
        if (tile.x == x && tile.y == y) return tile.value;
    return 0;
}

bool HasEqualNeighbours(const Game& game) {
    const std::vector<int> grid = Grid(game);
    auto value = [&](int x, int y) {
        const int at = grid[CellIndex(game.side, x, y)];
        return at < 0 ? 0 : game.tiles[static_cast<size_t>(at)].value;
    };
    // One pair of loops covers both directions: (a, b) with (a, b + 1) down a column and (b, a)
    // with (b + 1, a) along a row. Stopping b before the side keeps the neighbour on the board,
    // and free cells, read as 0, never match.
    for (int a = 1; a <= game.side; ++a) {
        for (int b = 1; b < game.side; ++b) {
            if (value(a, b) != 0 && value(a, b) == value(a, b + 1)) return true;
            if (value(b, a) != 0 && value(b, a) == value(b + 1, a)) return true;
        }
    }
    return false;
}

MoveReport StartMove(Game& game, MoveDirections direction) {
    MoveReport report;
    if (!AcceptsInput(game)) return report;
    report.started = true;
    // Set even if the swipe turns out to move nothing, so FinishMove is due after any started
    // move.
    game.moving = true;
    std::vector<int> grid = Grid(game);
    // The first slide closes the gaps so that MergePass need only compare adjacent cells. Left on
    // 2 _ 2 4 gives 2 2 4 _, then 4 _ 4 _ with 4 points, then 4 4 _ _ after the second slide.
    const bool slid = SlidePass(game, grid, direction, report.slides);
    std::vector<bool> absorbed(game.tiles.size(), false);
    MergePass(game, grid, direction, report.merges, absorbed);
    // A swipe that moved nothing costs no points; the penalty needs a slide without a merge.
    if (report.merges.empty() && slid) {
        game.points = PenalisedPoints(game.points);
        report.penalised = true;
    }
    if (!report.merges.empty()) {
        std::vector<Tile> kept;
        for (size_t i = 0; i < game.tiles.size(); ++i)
            if (!absorbed[i]) kept.push_back(game.tiles[i]);
        game.tiles = std::move(kept);
        // Dropping the absorbed tiles shifted the indexes, so the second slide needs a new grid.
        // It may report a tile that the first slide already listed.
        grid = Grid(game);
        SlidePass(game, grid, direction, report.slides);
    }
    report.moved = slid || !report.merges.empty();
    game.moved = report.moved;
    return report;
}

MoveEndReport FinishMove(Game& game, const RandomRange& random) {
    MoveEndReport report;
    if (!game.moving || HasEnded(game)) return report;
    game.moving = false;
    // A merge frees a cell, so a board that is full here had none in this move. The check runs
    // before the spawn: when a new tile fills the last cell and leaves no pair, the game goes on
    // until the next swipe, which moves nothing and ends here as Lost.
    const bool full = static_cast<int>(game.tiles.size()) == game.side * game.side;
    if (full && !HasEqualNeighbours(game)) {
        game.outcome = Outcome::Lost;
        report.end = MoveEnd::Lost;
        return report;
    }
    if (std::any_of(game.tiles.begin(), game.tiles.end(),
                    [](const Tile& tile) { return tile.value == kWinningValue; })) {
        game.outcome = Outcome::Won;
        report.end = MoveEnd::Won;
        return report;
    }
    // The snapshots stay as they are, so a swipe without effect does not use up the undo step.
    if (!game.moved) {
        report.end = MoveEnd::NothingMoved;
        return report;
    }
    game.moved = false;
    // The spawn comes before the snapshot, so a restored position includes the tile that was added
    // to it.
    report.spawned = Spawn(game, random);
    SaveState(game);
    report.end = MoveEnd::Spawned;
    return report;
}

bool CanUndo(const Game& game) {
    return AcceptsInput(game);
}

bool Undo(Game& game) {
    if (!CanUndo(game)) return false;
    // Points and tiles must be back before SaveState, which records the live game. After positions
    // A and B, the undo shows A and leaves B in older, so a second undo returns to B.
    game.points = game.older.points;
    PlaceTiles(game, game.older.tiles);
    SaveState(game);
    return true;
}

std::vector<SavedStateCell> TileRecords(const Game& game) {
    std::vector<SavedStateCell> records;
    records.reserve(game.tiles.size());
    // Ids are left out, so snapshots compare by place, value and order alone.
    for (const Tile& tile : game.tiles) records.push_back({tile.x, tile.y, tile.value});
    return records;
}

}  // namespace game2048
