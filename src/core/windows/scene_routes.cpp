#include "core/windows/scene_routes.h"

#include "engine/scene_object.h"
#include "engine/world.h"

namespace tarvik {

namespace {

SceneRoutes* FindIn(const engine::SceneObject& object) {
    if (!object.IsAlive()) return nullptr;
    for (auto& c : object.Components())
        if (auto* routes = dynamic_cast<SceneRoutes*>(c.get()); routes && c->IsAlive()) return routes;
    for (auto& child : object.Children())
        if (auto* routes = FindIn(*child)) return routes;
    return nullptr;
}

}  // namespace

SceneRoutes* FindSceneRoutes(engine::World& world) {
    // Each service of "Main" sits on an object of its own at the top of the tree, so every resident root is
    // searched, not only the registry's.
    for (auto& root : world.Roots())
        if (root->Survives())
            if (auto* routes = FindIn(*root)) return routes;
    return nullptr;
}

}  // namespace tarvik
