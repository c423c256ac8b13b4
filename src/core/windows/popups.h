#pragma once
// Opening a window template from code: find the layer it goes under in the active scene, create the template
// there and open it. A template that is not registered, or a scene without the layer, opens nothing and
// says so in the log.

#include <string>

#include "engine/scene_object.h"
#include "engine/world.h"

namespace tarvik {

// The root object of the active scene (not the resident "Main"), or null.
engine::SceneObject* ActiveSceneRoot(engine::World& world);
// The first object with this name in the active scene, or null.
engine::SceneObject* FindInActiveScene(engine::World& world, const std::string& name);
// The active scene's first canvas, or null.
engine::SceneObject* FirstCanvas(engine::World& world);

// Creates the template under the parent and calls Open on its Window or WindowUIE. Null when the template
// is not registered (logged).
engine::SceneObject* OpenWindow(engine::World& world, const std::string& path, engine::SceneObject& parent);

}  // namespace tarvik
