/*
 * Finds the service registry through the current world and ties its registration to the Global
 * component's life.
 */
#include "core/global.h"

#include <stdexcept>

#include "core/global_component.h"
#include "engine/world.h"

namespace tarvik {

Global* G::Try() {
    auto* world = engine::World::CurrentOrNull();
    return world ? static_cast<Global*>(world->Registry()) : nullptr;
}

Global& G::O() {
    auto* global = Try();
    if (!global) throw std::runtime_error("the registry is not set");
    return *global;
}

void Global::Awake() {
    GetWorld().SetRegistry(this);
}

void Global::OnDestroy() {
    // The slot is cleared only while it still holds this object, so another registry set since
    // stays in place.
    if (GetWorld().Registry() == this) GetWorld().SetRegistry(nullptr);
}

}  // namespace tarvik
