#include "games/blocks/saved_game.h"

#include <climits>
#include <cstdint>
#include <optional>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

namespace blocks {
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

SavedGameRead Damaged(std::string error) {
    SavedGameRead read;
    read.status = SaveStatus::Damaged;
    read.error = std::move(error);
    return read;
}

}  // namespace

std::string WriteSavedGame(const Game& game) {
    if (game.ended) return {};
    Json xs = Json::array(), ys = Json::array(), figures = Json::array();
    for (const Cell& cell : OccupiedCells(game.board)) {
        xs.push_back(cell.x);
        ys.push_back(cell.y);
    }
    for (int id : game.slots) figures.push_back(id);
    Json document;
    document["d"] = game.difficulty;
    document["p"] = game.points;
    document["x"] = std::move(xs);
    document["y"] = std::move(ys);
    document["bf"] = std::move(figures);
    return document.dump();
}

SavedGameRead ReadSavedGame(std::string_view text) {
    if (text.empty()) return {};
    const Json document = Json::parse(text.begin(), text.end(), nullptr, false);
    if (document.is_discarded() || !document.is_object()) return Damaged("not a JSON object");
    const auto difficulty = document.contains("d") ? AsInt(document["d"]) : std::nullopt;
    if (!difficulty) return Damaged("\"d\" is not a difficulty");
    const auto points = document.contains("p") ? AsInt(document["p"]) : std::nullopt;
    if (!points || *points < 0) return Damaged("\"p\" is not a count of points");
    const auto xs = IntArray(document, "x");
    const auto ys = IntArray(document, "y");
    const auto figures = IntArray(document, "bf");
    if (!xs || !ys || !figures) return Damaged("\"x\", \"y\" and \"bf\" must be arrays of integers");
    if (xs->size() != ys->size()) return Damaged("the cell arrays differ in length");
    if (figures->size() != kSlots) return Damaged("\"bf\" must hold three slots");

    SavedGameRead read;
    read.status = SaveStatus::Ok;
    read.game.difficulty = *difficulty;
    read.game.points = *points;
    std::set<Cell> used;
    for (size_t i = 0; i < xs->size(); ++i) {
        const Cell cell{(*xs)[i], (*ys)[i]};
        if (cell.x < 1 || cell.x > kSide || cell.y < 1 || cell.y > kSide)
            return Damaged("a cell is off the board");
        if (!used.insert(cell).second) return Damaged("a cell is listed twice");
        read.game.cells.push_back(cell);
    }
    bool any = false;
    for (int i = 0; i < kSlots; ++i) {
        const int id = (*figures)[static_cast<size_t>(i)];
        if (id < 0 || id > kFigureCount) return Damaged("a figure id is outside 0..45");
        any = any || id != 0;
        read.game.figures[static_cast<size_t>(i)] = id;
    }
    // A game is saved after the deal that refills empty slots, so at least one slot holds a figure.
    if (!any) return Damaged("all three slots are empty");
    return read;
}

GameStart StartGame(int difficulty, std::string_view savedText, const RandomRange& random) {
    GameStart start;
    const SavedGameRead read = ReadSavedGame(savedText);
    if (read.status == SaveStatus::Ok && read.game.difficulty == difficulty) {
        Restore restore =
            RestoredGame(difficulty, read.game.points, read.game.cells, read.game.figures, random);
        start.game = std::move(restore.game);
        start.restored = true;
        start.gameOver = restore.gameOver;
        start.clearSave = restore.gameOver;
        start.refreshLeaderboard = restore.refreshLeaderboard;
        return start;
    }
    if (read.status != SaveStatus::None) start.clearSave = true;
    if (read.status == SaveStatus::Damaged) start.fault = read.error;
    start.game = NewGame(difficulty, random);
    return start;
}

}  // namespace blocks
