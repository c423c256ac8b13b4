#include "app/scenes.h"

#include "core/app/startup.h"

#include "engine/ui/canvas.h"
#include "engine/world.h"
#include "games/online/game_manager_multiplayer.h"
#include "kit/widgets.h"
#include "net/hub_test_panel.h"
#include "net/online.h"
#include "screens/lobby/waiting_for_players.h"

namespace app {

namespace {

// The first screen until the menus stand: the table top, a title and a button that answers a tap.
void BuildStartScreen(engine::SceneObject& root) {
    auto& canvasObject = root.AddChild("Canvas");
    auto& canvas = canvasObject.Add<engine::Canvas>();
    canvas.referenceSize = {2560, 1440};
    canvas.matchHeight = 1;
    kit::Background(canvasObject);
    auto& panel = kit::Panel(canvasObject, "Panel", {1200, 700});
    kit::Title(panel, "Title", "Tarvik", {900, 160}, {0, 180}, 120);
    auto& status =
        kit::Text(panel, "Status", "An evening of cards", {900, 80}, {0, 40}, {.color = kit::colors::kQuiet});
    auto& play = kit::TextButton(panel, "Play", "Play", {420, 120}, {0, -160});
    engine::Label* statusLabel = &status;
    play.OnTap([statusLabel] { statusLabel->SetText("Shuffling the deck…"); });
}

}  // namespace

// Online play: the lobby window and the online table, each with its own hub component.
void RegisterOnline(engine::World& world) {
    world.RegisterTemplate("AwaitingPlayers", [](engine::SceneObject& root) {
        root.Add<tarvik::Online>();
        root.Add<tarvik::WaitingForPlayers>();
    });
    world.RegisterScene("MultiPlayer", [](engine::SceneObject& root) {
        root.Add<tarvik::Online>();
        root.Add<tarvik::GameManagerMultiplayer>();
    });
    // For the developer scene: two hub clients of its own and their buttons.
    world.RegisterTemplate("HubTestPanel", tarvik::BuildHubTestPanel);
}

void RegisterScenes(engine::World& world, const tarvik::StartConfig& config) {
    // Start-up: the first scene, then the resident scene of the services.
    world.RegisterScene(tarvik::kStartScene,
                        [config](engine::SceneObject& root) { tarvik::BuildStartScene(root, config); });
    world.RegisterScene(tarvik::kMainScene,
                        [config](engine::SceneObject& root) { tarvik::ComposeMain(root, config); });

    // Scenes a player sees.
    world.RegisterScene("MainMenu", BuildStartScreen);
    RegisterOnline(world);

    // Templates.
    world.RegisterTemplate(tarvik::kRewardedVideoTemplate, tarvik::BuildRewardedVideoClip);
}

}  // namespace app
