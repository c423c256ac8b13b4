#pragma once
// A small software rasteriser for pictures of the screen without a display: textured, tinted triangles with
// bilinear sampling and alpha blending, the same for every machine.

#include <cstdint>
#include <vector>

#include "engine/draw.h"
#include "platform/atlas.h"

namespace platform {

struct Canvas32 {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, rows from the top
};

// Draws the list, laid out for `layout`, letterboxed into the canvas.
void Rasterize(const engine::DrawList& list, engine::Vec2 layout, const Atlas& atlas, Canvas32& canvas);

}  // namespace platform
