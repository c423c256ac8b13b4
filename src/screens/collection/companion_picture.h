#pragma once
// Where a companion is shown in the menus (the store's cards): one call that puts the companion into a
// holder object. The three-dimensional view is not part of the game yet, so for now the holder shows a
// framed stand-in with the companion's name; the store does not depend on which of the two it gets.

#include <string>

#include "engine/scene_object.h"

namespace tarvik::menus {

// Fills `holder` (a sized object) with the companion whose content picture name is `pic`.
void ShowCompanion(engine::SceneObject& holder, const std::string& pic, const std::string& name);

}  // namespace tarvik::menus
