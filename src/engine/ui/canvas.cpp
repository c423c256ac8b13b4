/*
 * Rescales the canvas object to the screen and sizes its rectangle in canvas units.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/scene_object.h"
#include "engine/world.h"

namespace engine {

void Canvas::Fit() {
    Vec2 screen = GetWorld().ScreenSize();
    float byWidth = std::log2(screen.x / referenceSize.x), byHeight = std::log2(screen.y / referenceSize.y);
    // With a 2560x1440 reference, a 1280x1440 screen and matchHeight 0.5 blend -1 and 0 into
    // 2^-0.5, about 0.71.
    scale_ = std::exp2(Lerp(byWidth, byHeight, matchHeight));
    auto& o = Owner();
    o.localScale = {scale_, scale_, 1};
    if (!o.Parent()) {
        o.SetRootRect({screen.x / 2, screen.y / 2, screen.x / scale_, screen.y / scale_});
    } else {
        o.SetLocalPosition({0, 0});
        o.SetSize({screen.x / scale_, screen.y / scale_});
    }
}

}  // namespace engine
