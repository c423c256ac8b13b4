// Pictures made at run time: drawn again at the same size they keep their room in the atlas, so a
// companion redrawn a dozen times a second does not fill page after page.

#include <gtest/gtest.h>

#include <vector>

#include "platform/atlas.h"
#include "platform/sdl_media.h"

TEST(Atlas, AnUploadAgainAtTheSameSizeOverwritesItsRoom) {
    auto atlas = std::make_shared<platform::Atlas>();
    platform::SdlImages images(atlas, "/nonexistent");
    std::vector<std::uint8_t> red(20 * 10 * 4, 0), blue(20 * 10 * 4, 0);
    for (std::size_t i = 0; i < red.size(); i += 4) red[i] = blue[i + 2] = red[i + 3] = blue[i + 3] = 255;

    auto first = images.Upload("Companions/View/1", 20, 10, red.data());
    auto& page = atlas->Pages()[first.page];
    page.dirtyX0 = page.dirtyY0 = platform::Atlas::kPageSize;  // as the renderer leaves it after a copy
    page.dirtyX1 = page.dirtyY1 = 0;
    int version = page.version;
    auto again = images.Upload("Companions/View/1", 20, 10, blue.data());
    EXPECT_EQ(again.page, first.page);
    EXPECT_EQ(again.u0, first.u0);
    EXPECT_EQ(again.v0, first.v0);
    EXPECT_EQ(atlas->Pages().size(), 1u);
    EXPECT_GT(page.version, version);

    // The new pixels are there, padding included, and only that room is marked for copying.
    int x = static_cast<int>(first.u0 * platform::Atlas::kPageSize),
        y = static_cast<int>(first.v0 * platform::Atlas::kPageSize);
    auto pixel = [&](int px, int py) {
        return &page.rgba[(static_cast<std::size_t>(py) * platform::Atlas::kPageSize + px) * 4];
    };
    EXPECT_EQ(pixel(x + 5, y + 5)[2], 255);
    EXPECT_EQ(pixel(x + 5, y + 5)[0], 0);
    EXPECT_EQ(pixel(x - 1, y + 5)[2], 255);
    EXPECT_EQ(pixel(x + 20, y + 9)[2], 255);
    EXPECT_LE(page.dirtyX0, x - 1);
    EXPECT_GE(page.dirtyX1, x + 21);
    EXPECT_LE(page.dirtyX1 - page.dirtyX0, 24);
    EXPECT_LE(page.dirtyY1 - page.dirtyY0, 14);

    // A new size needs new room; a new name too.
    auto bigger = images.Upload("Companions/View/1", 30, 10, std::vector<std::uint8_t>(30 * 10 * 4).data());
    EXPECT_NE(bigger.u0, first.u0);
    auto other = images.Upload("Companions/View/2", 20, 10, red.data());
    EXPECT_NE(other.u0, first.u0);
}
