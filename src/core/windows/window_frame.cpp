/*
 * Builds the object tree of a pop-up window in one call and returns pointers into it, which
 * BindCloseButton and the window's own code then use.
 */
#include "core/windows/window_frame.h"

#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "kit/widgets.h"

namespace tarvik {

WindowFrame BuildWindowFrame(engine::SceneObject& root, const WindowFrameStyle& style) {
    WindowFrame frame;
    frame.root = &root;
    root.Fill();
    root.GetOrAdd<engine::FadeGroup>();

    auto& background = root.AddChild("Background");
    background.Fill();
    auto& shade = background.Add<engine::Image>("", kit::colors::kShade.WithAlpha(style.dim));
    shade.raycastTarget = true;
    background.Add<engine::FadeGroup>();
    frame.background = &background;

    // The child's name must equal Window::kContentName, the name of the panel that the opening
    // chain moves.
    auto& content = root.AddChild("Content");
    content.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, style.size);
    content.Add<engine::FadeGroup>();
    frame.content = &content;

    frame.body = &kit::DialogPanel(
        content, {.size = style.size, .title = style.title, .closeButton = style.closeButton});
    // A panel without a "Close" descendant leaves frame.close null, and BindCloseButton then does
    // nothing.
    if (auto* close = content.FindDescendant("Close")) frame.close = close->Get<engine::Button>();
    return frame;
}

}  // namespace tarvik
