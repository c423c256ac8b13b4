#include "games/common/window_seam.h"

#include <algorithm>

#include "core/windows/window.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/world.h"

namespace tarvik {

engine::SceneObject* OpenGameWindow(engine::World& world, const std::string& templatePath,
                                    const std::string& layerName) {
    if (!world.HasTemplate(templatePath)) return nullptr;
    engine::SceneObject* layer = world.Find(layerName);
    if (!layer) return nullptr;
    world.Input().CancelDrag();
    auto& window = world.Instantiate(templatePath, *layer);
    engine::Debug("game window open: {}", templatePath);
    // A window of the core is laid out in the menus' units: it goes to the scene's "PopupLayer" when the
    // scene has one apart from the layer asked for. It keeps its panel parked below the screen, behind a
    // backdrop that already takes every tap, until it is opened.
    auto* core = window.Get<Window>();
    auto* dialog = core ? nullptr : window.Get<WindowUIE>();
    if (core || dialog)
        if (auto* popups = world.Find("PopupLayer"); popups && popups != layer) window.SetParent(popups);
    if (core)
        core->Open();
    else if (dialog)
        dialog->Open();
    return &window;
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
