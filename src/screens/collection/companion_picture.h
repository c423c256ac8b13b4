#pragma once
// Where a companion is shown in the menus (the store's cards): one call that puts the companion's model,
// rendered face on, into a holder object, tagged so that the store can take its models away when it goes.
// A companion whose model is not shipped gets a framed stand-in with its name instead.

#include <string>

#include "engine/scene_object.h"

namespace engine {
class World;
}

namespace tarvik::menus {

inline constexpr const char* kCompanionModelTag = "CompanionStore";

// Fills `holder` (a sized object) with the companion whose content picture name is `pic`; returns the
// model's object, or null when the stand-in was used.
engine::SceneObject* ShowCompanion(engine::SceneObject& holder, const std::string& pic,
                                   const std::string& name);

// The "Companions/<name>" templates of the shipped models, unless they are registered already.
void RegisterCompanionModels(engine::World& world);

}  // namespace tarvik::menus
