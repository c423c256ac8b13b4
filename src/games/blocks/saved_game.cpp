/*
 * Turns a running game into text and back, and decides how the scene starts. ReadSavedGame checks
 * the text piece by piece and hands out a game only when every check has passed. StartGame then
 * either rebuilds that game or deals a new one, and tells the caller through its flags whether to
 * clear the stored text, log a fault or end the game.
 */
#include "games/blocks/saved_game.h"

#include <set>
#include <utility>

namespace blocks {
namespace {

using tarvik::side::IntDocument;

SavedGameRead Damaged(std::string error) {
    return tarvik::side::Damaged<SavedGameBlock>(std::move(error));
}

}  // namespace

std::string WriteSavedGame(const Game& game) {
    if (game.ended) return {};
    std::vector<int> xs, ys;
    // The two arrays run in parallel: cells (2, 1) and (5, 7) become x [2, 5] and y [1, 7].
    // ReadSavedGame pairs them again by index.
    for (const Cell& cell : OccupiedCells(game.board)) {
        xs.push_back(cell.x);
        ys.push_back(cell.y);
    }
    return tarvik::side::WriteIntDocument({{"d", game.difficulty},
                                           {"p", game.points},
                                           {"x", std::move(xs)},
                                           {"y", std::move(ys)},
                                           {"bf", std::vector<int>(game.slots.begin(), game.slots.end())}});
}

SavedGameRead ReadSavedGame(std::string_view text) {
    // No text means no saved game, which is not reported as damage.
    if (text.empty()) return {};
    const std::optional<IntDocument> document = tarvik::side::ParseIntDocument(text);
    if (!document) return Damaged("not a JSON object");
    const auto difficulty = document->Number("d");
    if (!difficulty) return Damaged("\"d\" is not a difficulty");
    const auto points = document->Number("p");
    if (!points || *points < 0) return Damaged("\"p\" is not a count of points");
    const std::vector<int>* xs = document->Array("x");
    const std::vector<int>* ys = document->Array("y");
    const std::vector<int>* figures = document->Array("bf");
    if (!xs || !ys || !figures) return Damaged("\"x\", \"y\" and \"bf\" must be arrays of integers");
    if (xs->size() != ys->size()) return Damaged("the cell arrays differ in length");
    if (figures->size() != kSlots) return Damaged("\"bf\" must hold three slots");

    // Filled step by step, but a later failed check returns Damaged instead, so a half-read game
    // never gets out.
    SavedGameRead read;
    read.status = SaveStatus::Ok;
    read.game.difficulty = *difficulty;
    read.game.points = *points;
    std::set<Cell> used;
    for (size_t i = 0; i < xs->size(); ++i) {
        const Cell cell{(*xs)[i], (*ys)[i]};
        if (cell.x < 1 || cell.x > kSide || cell.y < 1 || cell.y > kSide)
            return Damaged("a cell is off the board");
        // insert reports false for a cell already in the set, so a repeated pair rejects the
        // document.
        if (!used.insert(cell).second) return Damaged("a cell is listed twice");
        read.game.cells.push_back(cell);
    }
    bool any = false;
    for (int i = 0; i < kSlots; ++i) {
        const int id = (*figures)[static_cast<size_t>(i)];
        // 0 stands for an empty slot and is valid on its own; only three of them together are
        // refused below.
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
    // A save of difficulty 3 opened at difficulty 4 passes false here, even though the text itself
    // is valid.
    const tarvik::side::SaveVerdict verdict = tarvik::side::Judge(read, read.game.difficulty == difficulty);
    start.clearSave = verdict.clearSave;
    start.fault = verdict.fault;
    if (!verdict.restore) {
        start.game = NewGame(difficulty, random);
        return start;
    }
    Restore restore = RestoredGame(difficulty, read.game.points, read.game.cells, read.game.figures, random);
    start.game = std::move(restore.game);
    start.restored = true;
    start.gameOver = restore.gameOver;
    // Replaces the verdict's value: a restored game keeps its text unless it is over at once.
    start.clearSave = restore.gameOver;
    start.refreshLeaderboard = restore.refreshLeaderboard;
    return start;
}

}  // namespace blocks
