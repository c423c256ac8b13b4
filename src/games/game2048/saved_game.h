// The unfinished 2048 game kept in the player's variable "saved_game": a compact JSON document
// {"d":side,"p":points,"x":[...],"y":[...],"v":[...]}, one array element per tile in tile order.
// Reading validates the whole document, so a damaged one is reported instead of restored.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "games/common/saved_document.h"
#include "games/game2048/board.h"

namespace game2048 {

inline constexpr char kSavedGameVariable[] = "saved_game";
inline constexpr char kHighScoreVariable[] = "high_score";

struct SavedGame {
    int side = 4;
    int points = 0;
    std::vector<SavedStateCell> tiles;
    bool operator==(const SavedGame&) const = default;
};

using SaveStatus = tarvik::side::SaveStatus;
using SavedGameRead = tarvik::side::SavedRead<SavedGame>;

// The document for the game as it stands; the empty text once the game has ended.
std::string WriteSavedGame(const Game& game);
SavedGameRead ReadSavedGame(std::string_view text);

struct GameStart {
    Game game;
    bool restored = false;   // the saved game was put back on the board
    bool clearSave = false;  // the saved text is damaged or of another side: write the empty text
    std::string fault;       // why a damaged text was dropped, for the log
};

// The start of the scene: the saved game of this side when there is a sound one, else a new game.
GameStart StartGame(int side, std::string_view savedText, const RandomRange& random);

}  // namespace game2048
