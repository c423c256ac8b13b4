#pragma once
// The pop-ups offered on scene changes, and the handlers of the in-game exit and restart buttons.
//
// WindowsInvoker, a resident service, listens to the scene loader: at set counts of the target scene's
// openings it offers the rate dialog, and on returns to the main menu the free-key window. Its counters are
// the scene loader's rows and the player's `Variables`, so the intervals run on across restarts.
//
// WindowChangeScene sits on the exit and restart windows: go to a scene, leave for the main menu with the
// right menu panel reopened, restart the current game.

#include <cstdint>
#include <string>

#include "core/base/vexa_behavior.h"
#include "engine/scene_object.h"

namespace tarvik {

class WindowsInvoker : public VexaBehavior {
  public:
    static constexpr const char* kRateTemplate = "RateGameWindowUIE";
    static constexpr const char* kFreeKeyTemplate = "Windows/FreeKeyWindow";

    std::string rateGameTargetScene = "MainMenu";
    int firstInvokeLevel = 3;
    int secontInvokeLevel = 10;
    // From the advert settings: the main-menu interval that never offers free keys, and the first free-key
    // interval of a new player.
    int adsInMainMenu = 0;
    int firstRepetRewardVideo = 3;

    void OnSceneChanged(const std::string& prevSceneName, const std::string& nextSceneName);
    // Opens the rate dialog 0.3 s later (this service survives the scene change).
    void InvokeRateWnd();
    void InvokeFreeKeyWnd();

    // Whether a count is a multiple of an interval; no count is a multiple of 0.
    static bool IsMultiple(std::int64_t count, std::int64_t interval) {
        return interval != 0 && count % interval == 0;
    }

  protected:
    // Binds to the registry's scene loader and gives a new player the first free-key interval.
    void Start() override;
    void OnDestroy() override;

  private:
    std::uint64_t changedToken_ = 0;
};

class WindowChangeScene : public VexaBehavior {
  public:
    // "" does nothing; "MainMenuSelectGameSingle" loads the menu with the single-player selection reopened.
    void gotoScene(const std::string& sceneName);
    // Leaves for the main menu, reopening the panel the game was started from.
    void ExitGame();
    // Loads the game's scene again; a side game's saved board is dropped so that the restart starts afresh.
    void RestartGame();
};

// The exit windows of the games: "ConfirmExitGame" (leave or play on) and "ConfirmExitGameWithSave" (the
// game is kept: leave for the menu, or start a new game).
void BuildConfirmExitGame(engine::SceneObject& root);
void BuildConfirmExitGameWithSave(engine::SceneObject& root);
// Registers both templates with a world.
void RegisterExitWindows(engine::World& world);

}  // namespace tarvik
