#pragma once
// The one visible list of every scene and template of the application.

namespace engine {
class World;
}

namespace app {

void RegisterScenes(engine::World& world);

}  // namespace app
