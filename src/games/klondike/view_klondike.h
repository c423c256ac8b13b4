#pragma once
// The Klondike scene, with the object names its controller asks for.

#include "engine/scene_object.h"

namespace tarvik {

void BuildKlondikeScene(engine::SceneObject& root);

}  // namespace tarvik
