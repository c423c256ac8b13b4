// The 2048 game as a value: tiles on an N x N board, the slide-and-merge move with its points, spawning,
// the end of the game and the two snapshots behind the one-step undo. The scene controller applies these
// functions and animates what they report; it never changes a Game by hand.
#pragma once

#include <optional>
#include <vector>

#include "games/common/random_range.h"

namespace game2048 {

using RandomRange = tarvik::side::RandomRange;

enum class MoveDirections { Left = 0, Right = 1, Up = 2, Down = 3 };

enum class Outcome { Playing = 0, Lost = 1, Won = 2 };

constexpr int kWinningValue = 2048;

// The board side for a difficulty: 8, 6, 4, 3 for 1 (hardest) .. 4; any other value keeps 4.
int BoardSide(int difficulty);
bool IsBoardSide(int side);

// One tile of the board or of a snapshot. x is the column (1..N, Left is toward 1), y the row (1..N, Up is
// toward 1).
struct SavedStateCell {
    int x = 1;
    int y = 1;
    int value = 2;
    bool operator==(const SavedStateCell&) const = default;
};

struct Snapshot {
    std::vector<SavedStateCell> tiles;
    int points = 0;
    bool operator==(const Snapshot&) const = default;
};

// A tile on the board. The id is stable while the tile lives, so a controller can map it to its tile
// object; tiles made by a spawn, a restore or an undo get fresh ids.
struct Tile {
    int id = 0;
    int x = 1;
    int y = 1;
    int value = 2;
};

struct Game {
    int side = 4;
    int points = 0;
    // In the order in which the tiles were created or restored: the saved game lists them so.
    std::vector<Tile> tiles;
    int nextTileId = 1;
    // Between StartMove and FinishMove: the tiles have slid, the end check and the spawn are still due.
    // No move and no undo is accepted meanwhile.
    bool moving = false;
    bool moved = false;  // the move in progress moved or merged a tile
    Outcome outcome = Outcome::Playing;
    Snapshot current;  // the board after the last completed move
    Snapshot older;    // one completed move earlier
};

struct Slide {
    int tile = 0;  // id
    int x = 1;
    int y = 1;
};

struct Merge {
    int into = 0;      // id of the tile that doubles (it stays on its cell)
    int absorbed = 0;  // id of the tile that disappears
    int value = 0;     // the doubled value, also the points gained
};

struct MoveReport {
    bool started = false;  // false when the game has ended or a move is still in progress
    bool moved = false;
    std::vector<Slide> slides;  // the first slide pass, then the second, in order
    std::vector<Merge> merges;  // in order; the record check runs after each gain
    bool penalised = false;     // slid without a merge: the points lost a hundredth
};

enum class MoveEnd {
    None = 0,          // no move was in progress, or the game had ended
    NothingMoved = 1,  // back to waiting, nothing spawned or saved
    Spawned = 2,       // a tile was added and the snapshots rotated: write the saved game
    Lost = 3,          // reported once; book the game and clear the saved game
    Won = 4,           // reported once; as Lost
};

struct MoveEndReport {
    MoveEnd end = MoveEnd::None;
    std::optional<Tile> spawned;
};

// Points after a slide that merged nothing: minus the whole part of a hundredth, in single precision.
int PenalisedPoints(int points);

// A new game: an empty board, two spawns, the first snapshot.
Game NewGame(int side, const RandomRange& random);
// A game restored from saved tiles (already validated), with its first snapshot.
Game RestoredGame(int side, int points, const std::vector<SavedStateCell>& tiles);

// Puts a tile on a free cell: the cell first (free cells in x-major order), then 4 in 6 of 100 draws.
// Nothing on a full board.
std::optional<Tile> Spawn(Game& game, const RandomRange& random);

bool AcceptsInput(const Game& game);  // waiting for a swipe
bool HasEnded(const Game& game);
int ValueAt(const Game& game, int x, int y);  // 0 for a free cell
// True when some two orthogonal neighbours hold equal values.
bool HasEqualNeighbours(const Game& game);

// The first half of a move: slide, merge (points and penalty), slide. The game then waits for FinishMove,
// which the controller calls when its 0.25 s move animation is over.
MoveReport StartMove(Game& game, MoveDirections direction);
// The end of a move: the end check on the board as the move left it, then the spawn and the snapshot.
MoveEndReport FinishMove(Game& game, const RandomRange& random);

// Undo toggles between the last two completed positions; only while waiting for a swipe.
bool CanUndo(const Game& game);
bool Undo(Game& game);

std::vector<SavedStateCell> TileRecords(const Game& game);

}  // namespace game2048
