#include "games/game2048/saved_game.h"

#include <climits>
#include <cstdint>
#include <optional>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

namespace game2048 {
namespace {

using Json = nlohmann::ordered_json;

std::optional<int> AsInt(const Json& value) {
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(INT_MAX)) return static_cast<int>(v);
        return std::nullopt;
    }
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v >= INT_MIN && v <= INT_MAX) return static_cast<int>(v);
    }
    return std::nullopt;
}

bool IsTileValue(int value) {
    return value >= 2 && value <= kWinningValue && (value & (value - 1)) == 0;
}

SavedGameRead Damaged(std::string error) {
    SavedGameRead read;
    read.status = SaveStatus::Damaged;
    read.error = std::move(error);
    return read;
}

std::optional<std::vector<int>> IntArray(const Json& document, const char* key) {
    const auto it = document.find(key);
    if (it == document.end() || !it->is_array()) return std::nullopt;
    std::vector<int> values;
    for (const Json& element : *it) {
        const std::optional<int> v = AsInt(element);
        if (!v) return std::nullopt;
        values.push_back(*v);
    }
    return values;
}

}  // namespace

std::string WriteSavedGame(const Game& game) {
    if (HasEnded(game)) return {};
    Json xs = Json::array(), ys = Json::array(), vs = Json::array();
    for (const Tile& tile : game.tiles) {
        xs.push_back(tile.x);
        ys.push_back(tile.y);
        vs.push_back(tile.value);
    }
    Json document;
    document["d"] = game.side;
    document["p"] = game.points;
    document["x"] = std::move(xs);
    document["y"] = std::move(ys);
    document["v"] = std::move(vs);
    return document.dump();
}

SavedGameRead ReadSavedGame(std::string_view text) {
    if (text.empty()) return {};
    const Json document = Json::parse(text.begin(), text.end(), nullptr, false);
    if (document.is_discarded() || !document.is_object()) return Damaged("not a JSON object");
    const auto side = document.contains("d") ? AsInt(document["d"]) : std::nullopt;
    if (!side || !IsBoardSide(*side)) return Damaged("\"d\" is not a board side");
    const auto points = document.contains("p") ? AsInt(document["p"]) : std::nullopt;
    if (!points || *points < 0) return Damaged("\"p\" is not a count of points");
    const auto xs = IntArray(document, "x");
    const auto ys = IntArray(document, "y");
    const auto vs = IntArray(document, "v");
    if (!xs || !ys || !vs) return Damaged("\"x\", \"y\" and \"v\" must be arrays of integers");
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
        if (!used.insert({tile.x, tile.y}).second) return Damaged("two tiles on one cell");
        if (!IsTileValue(tile.value)) return Damaged("a tile value is not a power of two up to 2048");
        read.game.tiles.push_back(tile);
    }
    return read;
}

GameStart StartGame(int side, std::string_view savedText, const RandomRange& random) {
    GameStart start;
    SavedGameRead read = ReadSavedGame(savedText);
    if (read.status == SaveStatus::Ok && read.game.side == side) {
        start.game = RestoredGame(side, read.game.points, read.game.tiles);
        start.restored = true;
        return start;
    }
    if (read.status != SaveStatus::None) start.clearSave = true;
    if (read.status == SaveStatus::Damaged) start.fault = read.error;
    start.game = NewGame(side, random);
    return start;
}

}  // namespace game2048
