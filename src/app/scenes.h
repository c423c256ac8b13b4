#pragma once
// The one visible list of every scene and template of the application.

#include "app/main_scene.h"

namespace engine {
class World;
}

namespace app {

// The scene the application loads first.
inline constexpr const char* kFirstScene = tarvik::kStartScene;

void RegisterScenes(engine::World& world, const tarvik::StartConfig& config = {});
// The online lobby window and table.
void RegisterOnline(engine::World& world);

}  // namespace app
