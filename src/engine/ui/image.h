#pragma once
// A picture by resource path: plain, nine-sliced, or filled (horizontally, vertically or radially),
// optionally mirrored.

#include <string>

#include "engine/ui/graphic.h"

namespace engine {

class Image : public Graphic {
  public:
    enum class Type { Simple, Sliced, Filled };
    enum class Fill { Horizontal, Vertical, Radial360 };

    Image() = default;
    explicit Image(std::string spritePath, Color tint = {}) : sprite(std::move(spritePath)) { color = tint; }

    std::string sprite;  // "" draws a plain colour
    Type type = Type::Simple;
    // Sliced: the untouched borders, in source pixels (left, bottom, right, top), and how many local units
    // one source pixel takes.
    float border[4] = {0, 0, 0, 0};
    float borderScale = 1;
    // Filled: the fraction shown, from the left, the bottom, or clockwise from the top.
    Fill fill = Fill::Horizontal;
    float fillAmount = 1;
    bool preserveAspect = false;
    // Mirrors the picture across its vertical (flipX) or horizontal (flipY) middle line; a sliced picture
    // keeps each border at its mirrored side.
    bool flipX = false;
    bool flipY = false;

    // The picture's own size in pixels (0 when it is missing).
    Vec2 NativeSize() const;

    void Draw(DrawContext& ctx) override;
};

}  // namespace engine
