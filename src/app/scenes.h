#pragma once
// The one visible list of every scene and template of the application.

namespace engine {
class World;
}

namespace app {

void RegisterScenes(engine::World& world);
// The online lobby window and table.
void RegisterOnline(engine::World& world);

}  // namespace app
