#pragma once
// The side games' calls to the services of "Main", all through the registry: the player's profile (the
// chosen difficulty, the bookings, the menu flags, the leaderboard figures), the player's database (the
// saved games and the log of finished puzzles), texts, sounds, scene loads and the exit windows.

#include <cstdint>
#include <string>
#include <vector>

#include "games/common/best_scores.h"
#include "games/common/random_range.h"

namespace engine {
class World;
class SceneObject;
}  // namespace engine

namespace tarvik {

class PlayerData;
class DataManager;

// The other-games ids of the puzzles (`dict_gametype_id` of their statistics and log rows) and the
// solitaire ids, as the game selection puts them in the profile's `gameTypeID`.
enum class OtherGameId { Game2048 = 1, Blocks = 2 };
enum class SolitaireId { Klondike = 1, Spider = 2 };

namespace side {

// The profile and the player's database of the registry; a scene without them is a configuration fault.
PlayerData& Profile();
DataManager& PlayerDatabase();

// The scene is the game being played: a scene opened straight (a developer start, a test) books under its
// own game as one opened from the game selection does.
void PlayingOtherGame(OtherGameId game);
void PlayingSolitaire(SolitaireId game, const std::string& scene);

// The player's `Variables` rows.
std::string VariableText(const std::string& name);
void SetVariableText(const std::string& name, const std::string& text);
void SetVariableNumber(const std::string& name, double number);

// The finished puzzles of one kind and difficulty, from the player's log of finished games.
std::vector<FinishedPuzzle> FinishedPuzzles(OtherGameId game, int difficulty);

// The back of the player's chosen card cover ("covers/" and the content row's picture); the first back while
// none is chosen or the row is missing.
std::string ChosenCardBack();

// A text of the text database; a missing key is logged and shows as the key.
std::string Text(const std::string& key);
void PlayOneShot(const std::string& sound);
// Back to the main menu with the other-games tab reopened.
void ReturnToOtherGames();
// Opens an exit window template under the active scene's object of that name (the first canvas when there
// is none); null when nothing opened.
engine::SceneObject* OpenExitWindow(engine::World& world, const std::string& templatePath,
                                    const std::string& layer);

// The end of a won solitaire: the result window "GameOverSolitaire", made under the scene's first canvas,
// books the win and shows the moves, the time and the records. Without the window the win is still booked.
void ShowSolitaireResult(engine::World& world, int moves, int seconds);
// The way back from a solitaire when no exit window opens: the menu with the game selection reopened.
void ReturnToSelection();

// Seconds of the wall clock.
std::int64_t UnixNow();
// Whole seconds as the solitaires' clock shows them, "m:ss".
std::string ClockText(int seconds);
// The world's seeded generator as the rules take it.
RandomRange WorldRandom(engine::World& world);

}  // namespace side
}  // namespace tarvik
