/*
 * Finds objects in the active scene and opens window templates under them. The lookups all start
 * from ActiveSceneRoot, so resident objects are not found and a missing root gives null.
 */
#include "core/windows/popups.h"

#include "core/windows/window.h"
#include "engine/log.h"
#include "engine/ui/canvas.h"

namespace tarvik {

engine::SceneObject* ActiveSceneRoot(engine::World& world) {
    // A root must carry the active scene's name and still be alive; a destroyed one left in the
    // list is passed over.
    for (auto& root : world.Roots())
        if (root->IsAlive() && !root->Survives() && root->Name() == world.ActiveScene()) return root.get();
    return nullptr;
}

engine::SceneObject* FindInActiveScene(engine::World& world, const std::string& name) {
    auto* root = ActiveSceneRoot(world);
    if (!root) return nullptr;
    return root->Name() == name ? root : root->FindDescendant(name);
}

engine::SceneObject* FirstCanvas(engine::World& world) {
    auto* root = ActiveSceneRoot(world);
    if (!root) return nullptr;
    auto* canvas = root->GetInChildren<engine::Canvas>();
    return canvas ? &canvas->Owner() : nullptr;
}

engine::SceneObject* OpenWindow(engine::World& world, const std::string& path, engine::SceneObject& parent) {
    if (!world.HasTemplate(path)) {
        engine::Warn("window template '{}' is not registered; nothing opens", path);
        return nullptr;
    }
    auto& object = world.Instantiate(path, parent);
    // Window is tried before WindowUIE. An object with neither is logged but stays in place and is
    // returned.
    if (auto* window = object.Get<Window>())
        window->Open();
    else if (auto* dialog = object.Get<WindowUIE>())
        dialog->Open();
    else
        engine::Warn("template '{}' has no window to open", path);
    return &object;
}

}  // namespace tarvik
