#pragma once
// Row, column and grid layouts: place the active children in order, with padding and spacing.

#include "engine/component.h"
#include "engine/geometry.h"

namespace engine {

class LayoutGroup : public Component {
  public:
    enum class Kind { Row, Column, Grid };
    explicit LayoutGroup(Kind kind = Kind::Column) : kind(kind) {}

    Kind kind;
    float padding[4] = {0, 0, 0, 0};  // left, bottom, right, top
    float spacing = 0;
    Vec2 cellSize{100, 100};  // grid cells
    int columns = 0;          // grid: 0 fits as many as the width allows
    // Along the main axis: 0 start, 0.5 centre, 1 end. Across it the children are centred unless stretched.
    float alignment = 0.5f;
    bool stretchAcross = false;
    // Grows the object to hold its children along the main axis.
    bool fitContent = false;

    // Places the children now; done every frame as well.
    void Arrange();
    Vec2 ContentSize() const { return content_; }

  protected:
    void Awake() override { Arrange(); }
    void LateUpdate() override { Arrange(); }

  private:
    Vec2 content_{0, 0};
};

}  // namespace engine
