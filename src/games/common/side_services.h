#pragma once
// What the side games ask of the services around them: the chosen difficulty, the bookings of started and
// finished games, the player's variables and the log of finished puzzles, sounds, texts, scene loads and
// windows. Each call goes to the registry's service where one is set, and otherwise to a stand-in that lives
// with the world (`SideStandIn`), so that a scene runs alone in tests and in the lab.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"

namespace engine {
class World;
class SceneObject;
}  // namespace engine

namespace tarvik {

// The other-games ids of the puzzles (`dict_gametype_id` of their log rows) and the solitaire kinds.
enum class SideGame { Game2048 = 1, Blocks = 2, Klondike = 3, Spider = 4 };

// A finished puzzle, as the log of finished 2048 and block-puzzle games keeps it.
struct FinishedPuzzle {
    int gameType = 0;
    int difficulty = 0;
    std::int64_t date = 0;  // Unix seconds
    int points = 0;
};

// A booking the stand-in took, for tests and the lab.
struct SideBooking {
    enum class Kind { OtherStart, OtherOver, SolitaireStart, SolitaireWon } kind;
    bool win = false;
    int points = 0;  // the puzzles' points; a solitaire's moves
    int seconds = 0;
};

// Stands in for the profile and the services while they are not in the registry. It sits on an object of
// its own that outlives scene loads, so leaving a game and coming back finds its variables.
class SideStandIn : public engine::Component {
  public:
    int difficulty2048 = 3;
    int difficultyBlocks = 4;
    int difficultySolitaire = 3;
    std::vector<std::pair<std::string, std::string>> texts;  // the player's text variables
    std::vector<std::pair<std::string, double>> numbers;
    std::vector<FinishedPuzzle> finished;
    std::vector<SideBooking> bookings;
    bool autoShowOtherGames = false;
    // The solitaire result window; until the card table's one is in the registry, the scene shows its own
    // short result line and this is called with (moves, seconds).
    std::function<void(int moves, int seconds)> solitaireResult;

    int Count(SideBooking::Kind kind) const;
};

namespace side {

// The stand-in of this world, made on first use.
SideStandIn& StandIn(engine::World& world);

int Difficulty(SideGame game);

// The player's `Variables` rows.
std::string VariableText(const std::string& name);
void SetVariableText(const std::string& name, const std::string& text);
void SetVariableNumber(const std::string& name, double number);

// The finished puzzles of one kind and difficulty.
std::vector<FinishedPuzzle> FinishedPuzzles(SideGame game, int difficulty);

// The statistics: a puzzle started and over (the log row of a finished puzzle is written here), a solitaire
// started (with its start report) and won.
void OtherGameStart(SideGame game);
void OtherGameOver(SideGame game, bool isWin, int points, int seconds);
void SolitaireGameStarted(SideGame game);
// Shows the solitaire result window, which books the win. False when none was shown (the scene shows its
// own).
bool ShowSolitaireResult(engine::SceneObject& canvas, int moves, int seconds);

// The leaderboard labels of a puzzle: the player's place and the leader's points.
int LeaderboardPosition(SideGame game, int difficulty);
int LeaderPoints(SideGame game, int difficulty);

void PlayOneShot(const std::string& sound);
std::string Text(const std::string& key);

// Back to the main menu with the other-games tab reopened.
void ReturnToOtherGames();
void LoadScene(const std::string& scene);
// Opens an exit window template under a parent; false when the template is not there.
bool OpenExitWindow(const std::string& templatePath, engine::SceneObject& parent);

// Seconds of the wall clock.
std::int64_t UnixNow();

}  // namespace side
}  // namespace tarvik
