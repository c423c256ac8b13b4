// The unfinished block puzzle kept in the player's variable "saved_game_block": a compact JSON document
// {"d":difficulty,"p":points,"x":[...],"y":[...],"bf":[slot1,slot2,slot3]} with one x/y element per
// occupied cell in board order. Reading validates the whole document, so a damaged one is reported
// instead of restored.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "games/blocks/board.h"
#include "games/common/saved_document.h"

namespace blocks {

inline constexpr char kSavedGameVariable[] = "saved_game_block";
inline constexpr char kHighScoreVariable[] = "high_score_block";

struct SavedGameBlock {
    int difficulty = 4;
    int points = 0;
    std::vector<Cell> cells;
    std::array<int, kSlots> figures{};
    bool operator==(const SavedGameBlock&) const = default;
};

using SaveStatus = tarvik::side::SaveStatus;
using SavedGameRead = tarvik::side::SavedRead<SavedGameBlock>;

// The document for the game as it stands; the empty text once the game has ended.
std::string WriteSavedGame(const Game& game);
SavedGameRead ReadSavedGame(std::string_view text);

struct GameStart {
    Game game;
    bool restored = false;
    bool clearSave = false;  // damaged, of another difficulty, or ended at once: write the empty text
    std::string fault;       // why a damaged text was dropped, for the log
    bool gameOver = false;   // the restored game had no figure that fits: book it as over
    bool refreshLeaderboard = false;
};

// The start of the scene: the saved game of this difficulty when there is a sound one, else a new deal.
GameStart StartGame(int difficulty, std::string_view savedText, const RandomRange& random);

}  // namespace blocks
