#include "platform/raster.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Half-see-through quads that tile the canvas: every pixel is covered exactly once, so one colour shows
// everywhere; a pixel counted by two triangles (the quads' diagonals, their shared sides) would be darker.
TEST(Raster, SeeThroughQuadsThatTileTheCanvasCoverEachPixelOnce) {
    struct Case {
        const char* what;
        std::vector<engine::Rect> quads;
    } cases[] = {
        {"one quad, two triangles on its diagonal", {{0, 0, 8, 8}}},
        {"two quads side by side", {{0, 0, 4, 8}, {4, 0, 4, 8}}},
        {"four quads meeting in the middle", {{0, 0, 4, 4}, {4, 0, 4, 4}, {0, 4, 4, 4}, {4, 4, 4, 4}}},
    };
    for (const auto& c : cases) {
        engine::DrawList list;
        const engine::Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (const auto& q : c.quads) {
            const engine::Vec2 corners[4] = {
                {q.x, q.y}, {q.x + q.w, q.y}, {q.x + q.w, q.y + q.h}, {q.x, q.y + q.h}};
            list.Quad(corners, uvs, -1, engine::Color(0, 0, 0, 0.5f), false, {});
        }
        platform::Atlas atlas;
        platform::Canvas32 canvas{8, 8, {}};
        platform::Rasterize(list, {8, 8}, atlas, canvas);
        std::set<std::uint32_t> colours(canvas.pixels.begin(), canvas.pixels.end());
        EXPECT_EQ(colours.size(), 1u) << c.what;
        EXPECT_NE(*colours.begin(), 0xFF1A120Cu) << c.what << ": nothing was drawn";
    }
}

}  // namespace
