#include "app/scenes.h"

#include "core/app/startup.h"
#include "core/widgets/notice.h"
#include "core/windows/scene_popups.h"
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

    // Templates of the core.
    world.RegisterTemplate(tarvik::kRewardedVideoTemplate, tarvik::BuildRewardedVideoClip);
    world.RegisterTemplate(tarvik::Informer::kNoticeTemplate, tarvik::BuildNotice);
    tarvik::RegisterExitWindows(world);
}

}  // namespace app
