#include "app/scenes.h"

#include "core/app/startup.h"
#include "engine/world.h"
#include "games/online/game_manager_multiplayer.h"
#include "net/hub_test_panel.h"
#include "net/online.h"
#include "screens/account/auth_window.h"
#include "screens/lobby/friend_games_view.h"
#include "screens/lobby/netplay_wnd.h"
#include "screens/menus.h"

namespace app {

// Online play: the lobby window and the online table, each with its own hub component.
void RegisterOnline(engine::World& world) {
    world.RegisterTemplate("AwaitingPlayers", tarvik::BuildAwaitingPlayers);
    world.RegisterTemplate("Windows/NetplayWnd", tarvik::BuildNetplayWnd);
    world.RegisterTemplate("AuthWindow", tarvik::BuildAuthWindow);
    world.RegisterTemplate("Windows/FriendJoinOrCreate", tarvik::BuildFriendJoinOrCreate);
    world.RegisterTemplate("Windows/GameWithFriends", tarvik::BuildGameWithFriends);
    world.RegisterTemplate("Windows/FriendJoin", tarvik::BuildFriendJoin);
    world.RegisterTemplate("Windows/FriendJoinCheckPin", tarvik::BuildFriendJoinCheckPin);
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

    // The menus and the meta-game.
    tarvik::menus::RegisterMenus(world);

    // Online play.
    RegisterOnline(world);

    // Templates of the core.
    world.RegisterTemplate(tarvik::kRewardedVideoTemplate, tarvik::BuildRewardedVideoClip);
}

}  // namespace app
