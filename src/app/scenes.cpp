#include "app/scenes.h"

#include "core/app/startup.h"
#include "core/widgets/notice.h"
#include "core/windows/scene_popups.h"
#include "engine/world.h"
#include "games/blocks/view_blocks.h"
#include "games/game2048/view_2048.h"
#include "games/klondike/view_klondike.h"
#include "games/spider/view_spider.h"
#include "screens/menus.h"

namespace app {

namespace {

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
    RegisterSideGames(world);

    // Templates of the core.
    world.RegisterTemplate(tarvik::kRewardedVideoTemplate, tarvik::BuildRewardedVideoClip);
    world.RegisterTemplate(tarvik::Informer::kNoticeTemplate, tarvik::BuildNotice);
    tarvik::RegisterExitWindows(world);
}

}  // namespace app
