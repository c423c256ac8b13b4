/*
 * Turns a running 2048 game into text and back, and chooses how the scene starts. WriteSavedGame
 * and ReadSavedGame have to agree on the keys and on the three parallel tile arrays. StartGame
 * reads the text, has it judged against the wanted side, and then restores that game or deals a
 * new one.
 */
#include "games/game2048/saved_game.h"

#include <set>
#include <utility>

namespace game2048 {
namespace {

using tarvik::side::IntDocument;

bool IsTileValue(int value) {
    // A power of two has a single bit set, so value & (value - 1) is 0: 8 & 7 is 0, but 6 & 5 is
    // 4. The lower bound keeps out 0 and 1, which would pass the bit test.
    return value >= 2 && value <= kWinningValue && (value & (value - 1)) == 0;
}

SavedGameRead Damaged(std::string error) {
    return tarvik::side::Damaged<SavedGame>(std::move(error));
}

}  // namespace

std::string WriteSavedGame(const Game& game) {
    if (HasEnded(game)) return {};
    std::vector<int> xs, ys, vs;
    // Entry i of each array describes the same tile. Tiles 4 at (1, 2) and 2 at (3, 3) give x
    // [1,3], y [2,3] and v [4,2].
    for (const Tile& tile : game.tiles) {
        xs.push_back(tile.x);
        ys.push_back(tile.y);
        vs.push_back(tile.value);
    }
    return tarvik::side::WriteIntDocument({{"d", game.side},
                                           {"p", game.points},
                                           {"x", std::move(xs)},
                                           {"y", std::move(ys)},
                                           {"v", std::move(vs)}});
}

SavedGameRead ReadSavedGame(std::string_view text) {
    // No saved text is an ordinary case and is not reported as damage.
    if (text.empty()) return {};
    const std::optional<IntDocument> document = tarvik::side::ParseIntDocument(text);
    if (!document) return Damaged("not a JSON object");
    const auto side = document->Number("d");
    if (!side || !IsBoardSide(*side)) return Damaged("\"d\" is not a board side");
    const auto points = document->Number("p");
    if (!points || *points < 0) return Damaged("\"p\" is not a count of points");
    const std::vector<int>* xs = document->Array("x");
    const std::vector<int>* ys = document->Array("y");
    const std::vector<int>* vs = document->Array("v");
    if (!xs || !ys || !vs) return Damaged("\"x\", \"y\" and \"v\" must be arrays of integers");
    // The loop below indexes all three arrays by the length of the first, so equal lengths must be
    // settled here.
    if (xs->size() != ys->size() || xs->size() != vs->size())
        return Damaged("the tile arrays differ in length");
    if (xs->empty()) return Damaged("no tiles");
    SavedGameRead read;
    read.status = SaveStatus::Ok;
    read.game.side = *side;
    read.game.points = *points;
    std::set<std::pair<int, int>> used;
    for (size_t i = 0; i < xs->size(); ++i) {
        const SavedStateCell tile{(*xs)[i], (*ys)[i], (*vs)[i]};
        if (tile.x < 1 || tile.x > *side || tile.y < 1 || tile.y > *side)
            return Damaged("a tile is off the board");
        // The insert fails when the position is already taken.
        if (!used.insert({tile.x, tile.y}).second) return Damaged("two tiles on one cell");
        if (!IsTileValue(tile.value)) return Damaged("a tile value is not a power of two up to 2048");
        read.game.tiles.push_back(tile);
    }
    return read;
}

GameStart StartGame(int side, std::string_view savedText, const RandomRange& random) {
    GameStart start;
    const SavedGameRead read = ReadSavedGame(savedText);
    // For an empty text the game holds its default side of 4, so the side comparison means
    // something only together with the read status.
    const tarvik::side::SaveVerdict verdict = tarvik::side::Judge(read, read.game.side == side);
    start.clearSave = verdict.clearSave;
    start.fault = verdict.fault;
    if (verdict.restore) {
        start.game = RestoredGame(side, read.game.points, read.game.tiles);
        start.restored = true;
    } else {
        start.game = NewGame(side, random);
    }
    return start;
}

}  // namespace game2048
