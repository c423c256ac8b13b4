#include "app/scenes.h"

#include "engine/world.h"
#include "screens/menus.h"

namespace app {

void RegisterScenes(engine::World& world) {
    tarvik::menus::RegisterMenus(world);
}

}  // namespace app
