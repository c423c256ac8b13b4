#include "app/scenes.h"

#include "app/developer_scene.h"
#include "core/app/startup.h"
#include "engine/world.h"
#include "screens/menus.h"

namespace app {

void RegisterScenes(engine::World& world, const tarvik::StartConfig& config) {
    // Start-up: the first scene, then the resident scene of the services.
    world.RegisterScene(tarvik::kStartScene,
                        [config](engine::SceneObject& root) { tarvik::BuildStartScene(root, config); });
    world.RegisterScene(tarvik::kMainScene,
                        [config](engine::SceneObject& root) { tarvik::ComposeMain(root, config); });

    // The menus and the meta-game.
    tarvik::menus::RegisterMenus(world);
    // The developer's test scene, which no normal flow loads.
    world.RegisterScene(tarvik::kDeveloperScene, tarvik::BuildDeveloperScene);

    // Templates of the core.
    world.RegisterTemplate(tarvik::kRewardedVideoTemplate, tarvik::BuildRewardedVideoClip);
}

}  // namespace app
