#pragma once
// The one interface the in-game exit and restart buttons need from the player's profile service, which sits
// above the core and keeps the state that lives between two scenes: which panel the main menu reopens,
// whether the game being left is an online one, and which scene the current game runs in. The profile
// service's component of "Main" implements it; the buttons find it among the resident services with
// FindSceneRoutes.

#include <string>

namespace engine {
class World;
}

namespace tarvik {

// The panel that the main menu opens by itself after a game is left. Not stored anywhere.
enum class MenuPanel { SingleSelect = 0, OtherGames = 1, NetworkSelect = 2 };

class SceneRoutes {
  public:
    virtual ~SceneRoutes() = default;

    // Raises the flag that makes the next main menu open this panel: SingleSelect the single-player
    // selection (autoShowSingleSelect), OtherGames the other-games tab (autoShow2048), NetworkSelect the
    // online play window (autoShowNetworkSelect). The other flags stay as they are.
    virtual void ReopenOnMenu(MenuPanel panel) = 0;

    // Whether the game being played is an online one (is_network).
    virtual bool IsNetwork() const = 0;
    // Clears that flag; called once the way back to the menu is under way.
    virtual void ClearNetwork() = 0;

    // The scene of the game being played, as the game selection chose it ("SinglePlayer", "2048",
    // "PuzzleBlock", "Klondike", "Spider"); empty before any game was chosen.
    virtual std::string GameTypeScene() const = 0;

    // Sends the report that a new single-player card game starts (the game-start report of game kind 1);
    // a restart of the card game begins a new game. Called before the game's scene loads again.
    virtual void ReportSingleGameStart() = 0;
};

// The first living component of the resident objects (those that survive scene loads) that implements
// SceneRoutes, or null when there is none (tests of single pieces, or a "Main" without the profile service).
SceneRoutes* FindSceneRoutes(engine::World& world);

}  // namespace tarvik
