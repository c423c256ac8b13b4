// The atlas and the picture port: pictures decoded into their rooms, and pictures made at run time, which
// keep their room when drawn again at the same size, so a companion redrawn a dozen times a second does not
// fill page after page.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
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

namespace {

// A picture written as a PNG file of the given SDL format, every pixel distinct.
void WritePicture(const std::filesystem::path& file, int width, int height, Uint32 format) {
    SDL_Surface* rgba = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
    for (int y = 0; y < height; ++y) {
        auto* row = static_cast<std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = row + x * 4;
            p[0] = static_cast<std::uint8_t>(x * 40), p[1] = static_cast<std::uint8_t>(y * 50);
            p[2] = static_cast<std::uint8_t>(x + y), p[3] = static_cast<std::uint8_t>(255 - x * 10);
        }
    }
    SDL_Surface* out = SDL_ConvertSurfaceFormat(rgba, format, 0);
    ASSERT_EQ(IMG_SavePNG(out, file.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(out);
    SDL_FreeSurface(rgba);
}

// The stored pixel at (x, y) of a picture's room; -1 and the size reach into its padding.
const std::uint8_t* Stored(const platform::Atlas& atlas, const engine::ImageRegion& region, int x, int y) {
    const int x0 = static_cast<int>(std::lround(region.u0 * platform::Atlas::kPageSize)),
              y0 = static_cast<int>(std::lround(region.v0 * platform::Atlas::kPageSize));
    return &atlas.Pages()[region.page]
                .rgba[(static_cast<std::size_t>(y0 + y) * platform::Atlas::kPageSize + x0 + x) * 4];
}

}  // namespace

// Pictures are decoded straight into their room: the pixels, with and without alpha, must be those of the
// file, and the padding must repeat the edges.
// A page handed back reads as zero throughout, its unaligned ends included.
TEST(Atlas, ADiscardedPageReadsAsZero) {
    for (std::size_t size :
         {std::size_t{100}, std::size_t{3} * 4096 + 17,
          static_cast<std::size_t>(platform::Atlas::kPageSize) * platform::Atlas::kPageSize * 4}) {
        platform::PageBytes bytes(size);
        std::memset(bytes.data(), 0xAB, size);
        bytes.Discard();
        EXPECT_TRUE(std::all_of(bytes.data(), bytes.data() + size, [](std::uint8_t b) { return b == 0; }))
            << size;
    }
}

TEST(Atlas, PicturesAreDecodedIntoTheirRoomWithTheirEdgesRepeated) {
    const auto folder = std::filesystem::temp_directory_path() / ("atlas-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    WritePicture(folder / "alpha.png", 5, 3, SDL_PIXELFORMAT_ABGR8888);
    WritePicture(folder / "solid.png", 4, 2, SDL_PIXELFORMAT_RGB24);
    { std::ofstream(folder / "broken.png") << "not a picture"; }
    auto atlas = std::make_shared<platform::Atlas>();
    platform::SdlImages images(atlas, folder.string());

    for (const char* name : {"alpha", "solid"}) {
        SCOPED_TRACE(name);
        auto region = images.Image(name);
        ASSERT_TRUE(region.found);
        SDL_Surface* loaded = IMG_Load((folder / (std::string(name) + ".png")).c_str());
        ASSERT_NE(loaded, nullptr);
        SDL_Surface* expected = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(region.size, engine::Vec2(expected->w, expected->h));
        auto file = [&](int x, int y) {
            x = std::clamp(x, 0, expected->w - 1), y = std::clamp(y, 0, expected->h - 1);
            return static_cast<const std::uint8_t*>(expected->pixels) + y * expected->pitch + x * 4;
        };
        for (int y = -1; y <= expected->h; ++y)
            for (int x = -1; x <= expected->w; ++x)
                ASSERT_EQ(std::memcmp(Stored(*atlas, region, x, y), file(x, y), 4), 0) << x << "," << y;
        SDL_FreeSurface(expected);
    }
    EXPECT_FALSE(images.Image("broken").found);
    EXPECT_FALSE(images.Image("absent").found);
    EXPECT_EQ(images.Missing().size(), 2u);
    std::filesystem::remove_all(folder);
}

// Pictures decoded ahead land as those decoded on use do, padding included, whether they are asked for after
// the thread is done or at once (before their turn or while being decoded); one that cannot be read is
// still reported missing when it is asked for.
TEST(Atlas, PicturesDecodedAheadAreTheSameAsPicturesDecodedOnUse) {
    const auto folder = std::filesystem::temp_directory_path() / ("atlas-ahead-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    WritePicture(folder / "alpha.png", 5, 3, SDL_PIXELFORMAT_ABGR8888);
    WritePicture(folder / "solid.png", 64, 48, SDL_PIXELFORMAT_RGB24);
    { std::ofstream(folder / "broken.png") << "not a picture"; }
    const std::vector<std::string> names{"alpha", "solid", "broken", "absent"};

    auto onUseAtlas = std::make_shared<platform::Atlas>();
    platform::SdlImages onUse(onUseAtlas, folder.string());
    for (bool wait : {true, false}) {
        SCOPED_TRACE(wait ? "after the thread" : "at once");
        auto atlas = std::make_shared<platform::Atlas>();
        platform::SdlImages ahead(atlas, folder.string());
        ahead.DecodeAhead(names);
        if (wait) ahead.WaitDecodedAhead();
        for (const char* name : {"alpha", "solid"}) {
            auto expected = onUse.Image(name), got = ahead.Image(name);
            ASSERT_TRUE(got.found) << name;
            EXPECT_EQ(got.size, expected.size);
            const auto row = static_cast<std::size_t>(got.size.x + 2) * 4;
            for (int y = -1; y <= static_cast<int>(got.size.y); ++y) {
                const auto* a = Stored(*atlas, got, -1, y);
                const auto* b = Stored(*onUseAtlas, expected, -1, y);
                ASSERT_EQ(std::memcmp(a, b, row), 0) << name << " row " << y;
            }
        }
        EXPECT_FALSE(ahead.Image("broken").found);
        EXPECT_FALSE(ahead.Image("absent").found);
        EXPECT_EQ(ahead.Missing().size(), 2u);
    }
    std::filesystem::remove_all(folder);
}

// The grey twin of a picture holds its luminance in each colour and its alpha as it was; it is made once,
// and a picture made at run time, which has no file, keeps its colours.
TEST(Atlas, AGreyTwinKeepsLuminanceAndAlpha) {
    const auto folder = std::filesystem::temp_directory_path() / ("atlas-grey-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    WritePicture(folder / "alpha.png", 5, 3, SDL_PIXELFORMAT_ABGR8888);
    auto atlas = std::make_shared<platform::Atlas>();
    platform::SdlImages images(atlas, folder.string());
    const auto colour = images.Image("alpha"), grey = images.Grey("alpha");
    ASSERT_TRUE(grey.found);
    EXPECT_EQ(grey.size, colour.size);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            const std::uint8_t* c = Stored(*atlas, colour, x, y);
            const std::uint8_t* g = Stored(*atlas, grey, x, y);
            const float luminance = 0.3f * c[0] + 0.59f * c[1] + 0.11f * c[2];
            EXPECT_NEAR(g[0], luminance, 0.5f) << x << "," << y;
            EXPECT_EQ(g[1], g[0]);
            EXPECT_EQ(g[2], g[0]);
            EXPECT_EQ(g[3], c[3]);
        }
    const auto again = images.Grey("alpha");
    EXPECT_EQ(again.page, grey.page);
    EXPECT_EQ(again.u0, grey.u0);
    EXPECT_EQ(again.v0, grey.v0);

    const std::uint8_t red[4] = {255, 0, 0, 255};
    const auto made = images.Upload("made", 1, 1, red);
    const auto madeGrey = images.Grey("made");
    EXPECT_EQ(madeGrey.page, made.page);
    EXPECT_EQ(madeGrey.u0, made.u0);
    EXPECT_FALSE(images.Grey("absent").found);
    std::filesystem::remove_all(folder);
}

TEST(Atlas, TheManifestNamesThePicturesOfAFolder) {
    const auto manifest = std::filesystem::temp_directory_path() / ("atlas-list-" + std::to_string(getpid()));
    {
        std::ofstream out(manifest);
        out << "# picture resource, width, height (pixels)\n"
               "images/backgrounds/felt.png 1920 1080\n"
               "images/kit/backgrounds.png 64 64\n"
               "images/backgrounds/walnut.png 1920 1080\n"
               "images/backgrounds/notes.txt 1 1\n"
               "\n";
    }
    EXPECT_EQ(platform::PicturesIn(manifest.string(), "backgrounds/"),
              (std::vector<std::string>{"backgrounds/felt", "backgrounds/walnut"}));
    EXPECT_TRUE(platform::PicturesIn((manifest.string() + ".absent"), "backgrounds/").empty());
    std::filesystem::remove(manifest);
}

// A picture wider than a page keeps its own size for layout and is scaled down to fit.
TEST(Atlas, APictureLargerThanAPageIsScaledToFit) {
    const auto folder = std::filesystem::temp_directory_path() / ("atlas-wide-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    WritePicture(folder / "wide.png", platform::Atlas::kPageSize + 100, 2, SDL_PIXELFORMAT_ABGR8888);
    auto atlas = std::make_shared<platform::Atlas>();
    platform::SdlImages images(atlas, folder.string());
    auto region = images.Image("wide");
    ASSERT_TRUE(region.found);
    EXPECT_EQ(region.size, engine::Vec2(platform::Atlas::kPageSize + 100, 2));
    EXPECT_NEAR((region.u1 - region.u0) * platform::Atlas::kPageSize, platform::Atlas::kMaxSide, 0.5);
    std::filesystem::remove_all(folder);
}

namespace {

// A short mono 16-bit WAV of silence.
void WriteWav(const std::filesystem::path& file) {
    const std::uint32_t samples = 441, rate = 44100, bytes = samples * 2;
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4), u32(36 + bytes), out.write("WAVEfmt ", 8), u32(16), u16(1), u16(1), u32(rate),
        u32(rate * 2), u16(2), u16(16), out.write("data", 4), u32(bytes);
    out.write(std::string(bytes, '\0').data(), bytes);
}

}  // namespace

// The sound device waits for the first screen; music asked for before plays once it opens, and counts as
// playing meanwhile, so the playlist does not give up on it. A sound opens the device at once.
TEST(SdlAudio, TheDeviceOpensLateOrOnTheFirstSound) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const auto folder = std::filesystem::temp_directory_path() / ("audio-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    WriteWav(folder / "click.wav");
    {
        platform::SdlAudio audio(folder.string(), folder.string());
        EXPECT_FALSE(audio.MusicPlaying());
        audio.PlayMusic("theme", 0.5f);
        EXPECT_TRUE(audio.MusicPlaying());
        EXPECT_FALSE(audio.Open());
        audio.StopMusic();
        EXPECT_FALSE(audio.MusicPlaying());
        audio.PlayMusic("theme", 0.5f);
        audio.OpenDevice();
        ASSERT_TRUE(audio.Open());
        // The tune has no file: once the device is there it is known not to play.
        EXPECT_FALSE(audio.MusicPlaying());
        audio.PlayMusic("theme", 0.5f);
        EXPECT_FALSE(audio.MusicPlaying());
        EXPECT_GE(audio.PlaySound("click", 1, false), 0);
        EXPECT_EQ(audio.PlaySound("absent", 1, false), -1);
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    {
        platform::SdlAudio audio(folder.string(), folder.string());
        EXPECT_GE(audio.PlaySound("click", 1, true), 0);
        EXPECT_TRUE(audio.Open());
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    std::filesystem::remove_all(folder);
}
