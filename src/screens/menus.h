#pragma once
// The menus' scenes and window templates, registered in one visible list.

namespace engine {
class World;
}

namespace tarvik::menus {

void RegisterMenus(engine::World& world);

}  // namespace tarvik::menus
