#include "games/common/window_seam.h"

#include <algorithm>

#include "engine/input.h"
#include "engine/scene_object.h"
#include "engine/world.h"

namespace tarvik {

engine::SceneObject* OpenGameWindow(engine::World& world, const std::string& templatePath,
                                    const std::string& layerName) {
    if (!world.HasTemplate(templatePath)) return nullptr;
    engine::SceneObject* layer = world.Find(layerName);
    if (!layer) return nullptr;
    world.Input().CancelDrag();
    return &world.Instantiate(templatePath, *layer);
}

void CloseGameWindow(engine::SceneObject& window) {
    window.Destroy();
}

void ScaleToFit::Fit() {
    auto& o = Owner();
    engine::SceneObject* parent = o.Parent();
    if (!parent) return;
    engine::Vec2 room = parent->Size();
    float scale = std::min(room.x / designSize.x, room.y / designSize.y);
    if (scale <= 0) scale = 1;
    o.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, designSize);
    o.localScale = {scale, scale, 1};
}

}  // namespace tarvik
