#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/draw.h"
#include "engine/ui/image.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

struct Drawn {
    std::vector<Vertex> vertices;
    float left = 0, right = 0, bottom = 0, top = 0;
};

// Draws one 200 × 100 picture of a 100 × 50 sprite and returns its vertices with their bounds.
Drawn DrawPicture(Image::Type type, bool flipX, bool flipY) {
    uitest::UiFixture f;
    f.ports.images->sizes["pic"] = {100, 50};
    auto& o = f.root.AddChild("pic");
    o.Anchor({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    auto& image = o.Add<Image>("pic");
    image.type = type;
    // Unequal borders on each side, so that a mirrored picture shows which one lies where.
    image.border[0] = 30, image.border[1] = 5, image.border[2] = 10, image.border[3] = 15;
    image.flipX = flipX;
    image.flipY = flipY;
    DrawList list;
    f.world.Draw(list);
    Drawn d{list.vertices};
    EXPECT_FALSE(d.vertices.empty());
    auto [minX, maxX] = std::minmax_element(d.vertices.begin(), d.vertices.end(),
                                            [](const Vertex& a, const Vertex& b) { return a.x < b.x; });
    auto [minY, maxY] = std::minmax_element(d.vertices.begin(), d.vertices.end(),
                                            [](const Vertex& a, const Vertex& b) { return a.y < b.y; });
    d.left = minX->x, d.right = maxX->x, d.bottom = minY->y, d.top = maxY->y;
    return d;
}

bool HasVertex(const Drawn& d, float x, float y, float u, float v) {
    return std::any_of(d.vertices.begin(), d.vertices.end(), [&](const Vertex& p) {
        return std::abs(p.x - x) < 1e-3f && std::abs(p.y - y) < 1e-3f && std::abs(p.u - u) < 1e-5f &&
               std::abs(p.v - v) < 1e-5f;
    });
}

}  // namespace

TEST(Image, AFlippedPictureIsTheMirrorOfThePlainOne) {
    struct Case {
        Image::Type type;
        bool flipX, flipY;
    } cases[] = {{Image::Type::Simple, true, false},
                 {Image::Type::Simple, false, true},
                 {Image::Type::Sliced, true, false},
                 {Image::Type::Sliced, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << c.flipX << c.flipY);
        const Drawn plain = DrawPicture(c.type, false, false);
        const Drawn flipped = DrawPicture(c.type, c.flipX, c.flipY);
        ASSERT_EQ(plain.vertices.size(), flipped.vertices.size());
        for (const Vertex& p : plain.vertices) {
            const float x = c.flipX ? plain.left + plain.right - p.x : p.x;
            const float y = c.flipY ? plain.bottom + plain.top - p.y : p.y;
            EXPECT_TRUE(HasVertex(flipped, x, y, p.u, p.v)) << p.x << "," << p.y;
        }
        // The picture's left edge shows the texture's right edge once mirrored across the vertical line.
        const float uAtLeft =
            std::min_element(flipped.vertices.begin(), flipped.vertices.end(), [](auto& a, auto& b) {
                return a.x < b.x;
            })->u;
        EXPECT_FLOAT_EQ(uAtLeft, c.flipX ? 1.f : 0.f);
    }
}

TEST(Image, AMirroredSlicedPictureKeepsEachBorderOnItsMirroredSide) {
    const Drawn d = DrawPicture(Image::Type::Sliced, true, false);
    std::vector<float> xs;
    for (const Vertex& p : d.vertices) xs.push_back(p.x);
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end(), [](float a, float b) { return std::abs(a - b) < 1e-3f; }),
             xs.end());
    ASSERT_EQ(xs.size(), 4u);
    const float unit = (d.right - d.left) / 200;
    // The right border (10) is now on the left, the left one (30) on the right.
    EXPECT_NEAR(xs[1] - xs[0], 10 * unit, 1e-3f);
    EXPECT_NEAR(xs[3] - xs[2], 30 * unit, 1e-3f);
}

// A picture under a Greyscale, or marked grey itself, is drawn from its grey twin; the others keep theirs.
TEST(Image, AGreyedPictureIsDrawnFromItsGreyTwin) {
    uitest::UiFixture f;
    auto& shut = f.root.AddChild("shut");
    shut.Add<Greyscale>();
    shut.AddChild("inside").Add<Image>("under");
    f.root.AddChild("marked").Add<Image>("marked").greyscale = true;
    f.root.AddChild("plain").Add<Image>("plain");
    DrawList list;
    f.world.Draw(list);
    EXPECT_EQ(f.ports.images->grey, (std::set<std::string>{"under", "marked"}));
}
