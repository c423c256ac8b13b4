#pragma once
// A canvas at the top of the tree: scales its units to the screen so a scene lays out in its own units
// (the menu's canvas is 1440 units high, the card table's 784 wide).

#include "engine/component.h"
#include "engine/geometry.h"

namespace engine {

class Canvas : public Component {
  public:
    Vec2 referenceSize{2560, 1440};
    // 0: match the width, 1: match the height, between: a blend in log space.
    float matchHeight = 1;
    float Scale() const { return scale_; }
    // Lays the canvas over the world's screen now; done every frame as well.
    void Fit();

  protected:
    void Awake() override { Fit(); }
    void LateUpdate() override { Fit(); }

  private:
    float scale_ = 1;
};

}  // namespace engine
