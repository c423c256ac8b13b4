/*
 * Builds the common skeleton of a menu window and returns references into it, so a template only
 * has to fill the body. The background and the content are siblings with a FadeGroup each, besides
 * the one on the root, so shade and panel can fade separately. The close button goes through the
 * world's services instead of destroying anything itself.
 */
#include "screens/menu/window_frame.h"

#include "engine/ui/graphic.h"
#include "screens/menu/services.h"

namespace tarvik::menus {

WindowParts WindowFrame(engine::SceneObject& root, kit::DialogStyle style) {
    root.Fill();
    root.AddTag("Window");
    root.GetOrAdd<engine::FadeGroup>();
    auto& background = root.AddChild("Background");
    background.Fill(-400, -400, -400, -400);
    background.Add<engine::FadeGroup>();
    kit::Block(background, "Dim", kit::colors::kShade, {10, 10}).Owner().Fill();
    background.FindChild("Dim")->Get<engine::Image>()->raycastTarget = true;
    auto& content = root.AddChild("Content");
    content.Fill();
    content.Add<engine::FadeGroup>();
    auto& body = kit::DialogPanel(content, style);
    auto& panel = *content.FindChild("Panel");
    engine::Button* close = nullptr;
    if (auto* closeObject = panel.FindChild("Close")) {
        close = closeObject->Get<engine::Button>();
        // The tap handler keeps a Ref and tests it before use, so a tap that comes when the window
        // no longer exists does nothing.
        engine::Ref<engine::SceneObject> window(root);
        close->OnTap([window] {
            if (window) Services(window->GetWorld()).closeWindow(*window.Get());
        });
    }
    return {root, content, panel, body, close};
}

void Show(engine::SceneObject* object, bool on) {
    if (object) object->SetActive(on);
}

engine::Label* LabelOf(engine::SceneObject* object) {
    if (!object) return nullptr;
    if (auto* label = object->Get<engine::Label>()) return label;
    return object->GetInChildren<engine::Label>();
}

void SetText(engine::SceneObject* object, const std::string& text) {
    if (auto* label = LabelOf(object)) label->SetText(text);
}

}  // namespace tarvik::menus
