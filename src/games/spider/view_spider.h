#pragma once
// The Spider scene, with the object names its controller asks for.

#include "engine/scene_object.h"

namespace tarvik {

void BuildSpiderScene(engine::SceneObject& root);

}  // namespace tarvik
