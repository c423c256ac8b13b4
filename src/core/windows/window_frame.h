#pragma once
// The standard window skeleton that every pop-up is built on, so that all windows look and open alike: the
// window's own fade group, a dimming "Background" that also catches taps meant for what lies behind, and a
// "Content" panel in the look of the kit, with a title and an optional close button.

#include <string>

#include "core/windows/window.h"
#include "engine/geometry.h"
#include "engine/scene_object.h"
#include "engine/ui/button.h"

namespace tarvik {

struct WindowFrameStyle {
    engine::Vec2 size{1100, 760};
    std::string title;
    bool closeButton = true;
    // How dark the dimming layer is.
    float dim = 0.6f;
};

struct WindowFrame {
    engine::SceneObject* root = nullptr;
    engine::SceneObject* background = nullptr;
    engine::SceneObject* content = nullptr;
    // The panel's inner area, where the window's own widgets go.
    engine::SceneObject* body = nullptr;
    engine::Button* close = nullptr;
};

// Builds the skeleton on a template's root, stretched over its parent.
WindowFrame BuildWindowFrame(engine::SceneObject& root, const WindowFrameStyle& style);

// Makes the frame's close button the window's buttonClose and has it close the window.
template <class W>
void BindCloseButton(W& window, const WindowFrame& frame) {
    if (!frame.close) return;
    window.buttonClose = &frame.close->Owner();
    engine::Ref<W> target(&window);
    frame.close->OnTap([target] {
        if (target) target.Get()->Close();
    });
}

}  // namespace tarvik
