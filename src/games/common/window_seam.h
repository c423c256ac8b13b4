// Opening and closing the small windows of a game scene. A window is a registered template made under
// the scene's "GUI Layer"; a template that is not registered (a window another part of the application
// has not supplied yet) is skipped. Opening a window ends a drag that is under way.
#pragma once

#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/geometry.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace tarvik {

// The window, or null when the template or the layer is missing.
engine::SceneObject* OpenGameWindow(engine::World& world, const std::string& templatePath,
                                    const std::string& layerName = "GUI Layer");
void CloseGameWindow(engine::SceneObject& window);

// Scales its object so that a design size fits the parent's rectangle, centred: windows drawn once in
// their own units sit the same under any canvas.
class ScaleToFit : public engine::Component {
  public:
    engine::Vec2 designSize{784, 441};
    void Fit();

  protected:
    void Awake() override { Fit(); }
    void LateUpdate() override { Fit(); }
};

}  // namespace tarvik
