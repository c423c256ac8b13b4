#pragma once
// The main menu's controller: at each start it reloads the profile, reopens what a returning game asked
// for, applies the stored sound, asks the server for the profile, grants the starter bonus once and writes
// the version line; its buttons lead to every other screen. Its user block shows level, cups, keys towards
// the next chest and the players online, and a profile reply refreshes it.

#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/scene_object.h"
#include "engine/signal.h"

namespace tarvik {
class SimpleAudioManager;
}

namespace tarvik::menus {

class MainMenuController : public engine::Component {
  public:
    int sceneWidth = 0;
    int soundState = 1;

    // The scene's objects, found by name when the controller wakes.
    engine::Ref<engine::SceneObject> bgImage, logoImage, ourGames, vkButton, soundButton, KeyImage,
        profileAvatar, profileLevel, WindowSinglePlayer, WindowSinglePlayerNarrow, WindowDiffInfo,
        keysNumberText, onlineNumberText, versionString;
    engine::Ref<engine::SceneObject> cup[3], cupCount[3];

    void updateUserBlock();
    void checkCanvas();
    void buttonNewGame();
    void buttonOtherGame();
    void buttonNetworkGame();
    void showProfile();
    void SolWin();
    void buttonInfo();
    void buttonSettings();
    void showStarterBonus();
    void buttonToggleSound(bool needChange);
    void buttonChest();
    void buttonCloseDiffInfo();
    void buttonVK();
    void buttonOurGames();
    void GetADID();

    // The panel that buttonNewGame shows for the current canvas width.
    engine::SceneObject* SelectionPanel() const;

  protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    // The sound button's icon for `soundState`.
    void ShowSoundState();
    bool started_ = false;
    engine::Ref<SimpleAudioManager> audio_;
    std::uint64_t soundToken_ = 0;
};

// The scene "MainMenu": the table top, the user block, the main actions and the two selection layouts.
void BuildMainMenu(engine::SceneObject& root);

}  // namespace tarvik::menus
