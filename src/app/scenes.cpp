#include "app/scenes.h"

#include "app/developer_scene.h"
#include "core/app/startup.h"
#include "core/companions/companion_view.h"
#include "core/data/storage_notice.h"
#include "core/widgets/notice.h"
#include "core/windows/scene_popups.h"
#include "engine/world.h"
#include "games/blocks/view_blocks.h"
#include "games/game2048/view_2048.h"
#include "games/klondike/view_klondike.h"
#include "games/online/multiplayer_view.h"
#include "games/spider/view_spider.h"
#include "games/tarvik/table_view.h"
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
    world.RegisterScene("MultiPlayer", tarvik::BuildMultiPlayer);
    // For the developer scene: two hub clients of its own and their buttons.
    world.RegisterTemplate("HubTestPanel", tarvik::BuildHubTestPanel);
}

namespace {

// The card table: the scene "SinglePlayer" and its windows, the result windows included.
void RegisterCardTable(engine::World& world) {
    tarvik::RegisterCardTableScenes(world);
}

// The side games: 2048, the block puzzle, Klondike and Spider, with their templates.
void RegisterSideGames(engine::World& world) {
    world.RegisterScene("2048", tarvik::Build2048Scene);
    world.RegisterTemplate(tarvik::kTileTemplate2048, tarvik::BuildTile2048);
    world.RegisterScene("PuzzleBlock", tarvik::BuildPuzzleBlockScene);
    world.RegisterTemplate(tarvik::kFigureTemplate, tarvik::BuildPuzzleFigure);
    world.RegisterScene("Klondike", tarvik::BuildKlondikeScene);
    world.RegisterScene("Spider", tarvik::BuildSpiderScene);
}

}  // namespace

void RegisterScenes(engine::World& world, const tarvik::StartConfig& config) {
    // Start-up: the first scene, then the resident scene of the services.
    world.RegisterScene(tarvik::kStartScene,
                        [config](engine::SceneObject& root) { tarvik::BuildStartScene(root, config); });
    world.RegisterScene(tarvik::kMainScene,
                        [config](engine::SceneObject& root) { tarvik::ComposeMain(root, config); });

    // The menus and the meta-game.
    tarvik::menus::RegisterMenus(world);
    RegisterCardTable(world);
    RegisterSideGames(world);
    // The developer's test scene, which no normal flow loads.
    world.RegisterScene(tarvik::kDeveloperScene, tarvik::BuildDeveloperScene);

    // Online play.
    RegisterOnline(world);

    // Templates of the core.
    world.RegisterTemplate(tarvik::kRewardedVideoTemplate, tarvik::BuildRewardedVideoClip);
    world.RegisterTemplate(tarvik::Informer::kNoticeTemplate, tarvik::BuildNotice);
    tarvik::RegisterCompanionTemplates(world, world.GetPorts().device->AssetFolder());
    tarvik::RegisterExitWindows(world);
    tarvik::RegisterStorageNotices(world);
}

}  // namespace app
