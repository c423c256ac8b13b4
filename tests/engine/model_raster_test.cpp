// The model renderer: what a cube covers, which of two things in line is seen, and the picture's
// transparent, repeatable output.

#include <gtest/gtest.h>

#include "engine/model/raster.h"

using namespace engine;
using namespace engine::model;

namespace {

Part BoxPart(const std::string& name, glm::vec3 size, glm::vec3 offset, Color color) {
    Part part;
    part.name = part.group = name;
    part.offset = offset;
    part.shape = Shape{Shape::Kind::Box, size};
    part.color = color;
    return part;
}

RenderOptions Plain(int size) {
    RenderOptions options;
    options.width = options.height = size;
    options.outline = 0;
    options.shadow = options.shadow.WithAlpha(0);
    return options;
}

Camera Looking(glm::vec3 eye) {
    Camera camera;
    camera.eye = eye;
    camera.fovDegrees = 30;
    return camera;
}

int Opaque(const Picture& p, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += p.At(x, y)[3] > 127;
    return n;
}

}  // namespace

TEST(ModelRaster, CubeCoversItsProjectedSquareAndNothingElse) {
    Model model;
    model.parts.push_back(BoxPart("cube", glm::vec3(1), glm::vec3(0), Color::Hex(0xC62F2F)));
    model.BuildMeshes();
    const Picture p = Render(model, {}, Looking({0, 0, 5}), Plain(64));
    ASSERT_EQ(p.width, 64);
    ASSERT_EQ(p.height, 64);
    // The front face, 4.5 away through a 30° view: 0.5 / (4.5 tan 15°) of the half picture, 13.3 pixels.
    const double half = 0.5 / (4.5 * std::tan(15 * 3.14159265 / 180)) * 32;
    const int all = Opaque(p, 0, 0, 64, 64);
    EXPECT_NEAR(all, (2 * half) * (2 * half), 2 * 4 * half);  // within a pixel's ring
    EXPECT_EQ(Opaque(p, 19, 19, 45, 45), 26 * 26);            // the square's inside is all covered
    EXPECT_EQ(all, Opaque(p, 17, 17, 47, 47));                // and nothing lies outside it
    EXPECT_EQ(p.At(0, 0)[3], 0);
    EXPECT_EQ(p.At(63, 63)[3], 0);
    // Lit, not black, and still red.
    auto centre = p.At(32, 32);
    EXPECT_GT(centre[0], 100);
    EXPECT_GT(centre[0], 2 * centre[1]);
    EXPECT_EQ(Render(model, {}, Looking({0, 0, 5}), Plain(64)).rgba, p.rgba);  // the same bytes every time
}

TEST(ModelRaster, TheNearerOfTwoThingsInLineIsSeenWhateverTheOrder) {
    const Color red = Color::Hex(0xFF0000), blue = Color::Hex(0x0000FF);
    for (bool blueFirst : {false, true}) {
        Model model;
        Part back = BoxPart("back", glm::vec3(1), {0, 0, 0}, red);
        Part front = BoxPart("front", glm::vec3(0.4f), {0, 0, 1.2f}, blue);
        if (blueFirst) std::swap(back, front);
        model.parts = {back, front};
        model.BuildMeshes();
        SCOPED_TRACE(blueFirst ? "blue listed first" : "red listed first");
        // From the front the small blue box hides the middle of the red one; from behind it is hidden.
        Picture fromFront = Render(model, {}, Looking({0, 0, 6}), Plain(48));
        auto mid = fromFront.At(24, 24), edge = fromFront.At(24, 16);
        EXPECT_GT(mid[2], mid[0]);
        EXPECT_GT(edge[0], edge[2]);
        Picture fromBehind = Render(model, {}, Looking({0, 0, -6}), Plain(48));
        auto hidden = fromBehind.At(24, 24);
        EXPECT_GT(hidden[0], hidden[2]);
    }
}

TEST(ModelRaster, InkOutlinesTheSilhouetteAndShadowLiesOnTheGround) {
    Model model;
    model.parts.push_back(BoxPart("cube", glm::vec3(1), {0, 1, 0}, Color::Hex(0xFBF3E2)));
    model.shadow = {1.2f, 1.2f};
    model.BuildMeshes();
    RenderOptions options = Plain(64);
    Camera camera = Looking({0, 2.5f, 5});
    camera.target = {0, 0.8f, 0};
    const Picture plain = Render(model, {}, camera, options);
    options.outline = 4;
    options.shadow = Color::Hex(0x2B1D14, 0.4f);
    const Picture inked = Render(model, {}, camera, options);
    // Just outside the cube's left edge: clear without ink, dark with it.
    int x = 0;
    while (x < 64 && plain.At(x, 32)[3] == 0) ++x;
    ASSERT_GT(x, 2);
    EXPECT_EQ(plain.At(x - 2, 32)[3], 0);
    EXPECT_GT(inked.At(x - 1, 32)[3], 100);
    EXPECT_LT(inked.At(x - 1, 32)[0], 0x80);
    // Below the cube, where the ground is, a faint shadow shows; high above it there is nothing.
    int bottom = 63;
    while (bottom > 0 && plain.At(32, bottom)[3] == 0) --bottom;
    int faint = 0;
    for (int y = bottom + 4; y < 64; ++y) faint += inked.At(32, y)[3] > 0 && inked.At(32, y)[3] < 128;
    EXPECT_GT(faint, 2);
    EXPECT_EQ(inked.At(32, 1)[3], 0);
}

TEST(ModelRaster, CamerasFrameTheModelsSphere) {
    // Each named camera looks at the framing centre from its own side, at a distance that fits the sphere.
    CameraRig left{-34, 10, 30, 1}, right{34, 10, 30, 1};
    Camera a = Frame(left, {0, 1, 0}, 1), b = Frame(right, {0, 1, 0}, 1);
    EXPECT_LT(a.eye.x, 0);
    EXPECT_GT(b.eye.x, 0);
    EXPECT_NEAR(glm::length(a.eye - glm::vec3(0, 1, 0)), 1 / std::sin(15 * 3.14159265f / 180), 1e-4);
    EXPECT_EQ(a.target, glm::vec3(0, 1, 0));
}
