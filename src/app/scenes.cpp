#include "app/scenes.h"

#include "core/app/startup.h"
#include "engine/world.h"
#include "games/tarvik/table_view.h"
#include "screens/menus.h"

namespace app {

namespace {

// The card table: the scene "SinglePlayer" and its windows, the result windows included.
void RegisterCardTable(engine::World& world) {
    tarvik::RegisterCardTableScenes(world);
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

    // Templates of the core.
    world.RegisterTemplate(tarvik::kRewardedVideoTemplate, tarvik::BuildRewardedVideoClip);

    RegisterCardTable(world);
}

}  // namespace app
