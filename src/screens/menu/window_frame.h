#pragma once
// The shape every menu window template has: a dimming "Background", a "Content" that holds the panel, and
// the panel's close button; the window base opens and closes what this builds.

#include <string>

#include "engine/scene_object.h"
#include "kit/widgets.h"

namespace tarvik::menus {

struct WindowParts {
    engine::SceneObject& root;
    engine::SceneObject& content;
    engine::SceneObject& panel;
    engine::SceneObject& body;
    engine::Button* close = nullptr;
};

// Builds the frame in the template's root; the close button closes the window through the services.
WindowParts WindowFrame(engine::SceneObject& root, kit::DialogStyle style);

// Shows or hides an object when it exists.
void Show(engine::SceneObject* object, bool on);
// The label of an object, or of its first descendant with one (null when there is none).
engine::Label* LabelOf(engine::SceneObject* object);
void SetText(engine::SceneObject* object, const std::string& text);

}  // namespace tarvik::menus
