#pragma once
// Every menu window is the core's window skeleton with a window component on its root: this builds both
// and binds the frame's close button, so one skeleton and one opening chain serve the whole game.

#include <string>
#include "core/windows/window.h"
#include "core/windows/window_frame.h"

#include "engine/scene_object.h"
#include "engine/ui/button.h"

namespace tarvik::menus {

template <class W>
struct BuiltWindow {
    W& window;
    WindowFrame frame;
    engine::SceneObject& body() const { return *frame.body; }
};

template <class W = Window, class... Args>
BuiltWindow<W> MakeWindow(engine::SceneObject& root, const WindowFrameStyle& style, Args&&... args) {
    WindowFrame frame = BuildWindowFrame(root, style);
    auto& window = root.Add<W>(std::forward<Args>(args)...);
    BindCloseButton(window, frame);
    return {window, frame};
}

// Binds a button to a member of a component that may be gone by the time of the tap.
template <class T, class Fn>
void Bind(engine::Button& b, T& component, Fn fn) {
    engine::Ref<T> ref(component);
    b.OnTap([ref, fn] {
        if (ref) fn(*ref.Get());
    });
}

}  // namespace tarvik::menus

namespace tarvik::menus {

// A scrolling list inside `parent` (filling it): its content arranges the children in a grid of cells
// (columns 0: as many as fit), a row (horizontal scrolling) or a column. Returns the content.
engine::SceneObject& ScrollList(engine::SceneObject& parent, const std::string& name, engine::Vec2 cell,
                                int columns, bool horizontal = false);

}  // namespace tarvik::menus
