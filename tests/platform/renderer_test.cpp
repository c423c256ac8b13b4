/*
 * Compares what the renderer leaves on a software surface, pixel by pixel, with a picture known to
 * be complete. One kind of check draws a scene, changes it and draws again, then sets the result
 * against a new renderer that drew the changed scene from nothing. The other sets it against a
 * plain SDL drawing of every triangle, to show that skipping hidden parts changes nothing. Smaller
 * tests cover when a frame is skipped or drawn whole, which pictures count as opaque, and how
 * changed areas are merged.
 */
#include "platform/renderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using platform::Damage;
using platform::PixelBox;

constexpr int kW = 288, kH = 264;  // the background large enough to count as opaque

// A small scene: a background picture over the whole output, then a row of pictures and an untextured
// square, one of them scaled, one clipped, on one atlas page.
struct Scene {
    // These regions are empty until the test has added the pictures to an atlas, which must happen
    // before List is called.
    engine::ImageRegion white, background, tile, scaled;
    // The last tile spans y 30 to 46 and so crosses the clip's edge at 40. Moving it up by 5
    // leaves 5 of its rows inside the clip instead of 10, and growing the clip to 52 uncovers it
    // whole.
    std::vector<engine::Rect> tiles = {{4, 4, 16, 16}, {28, 4, 16, 16}, {52, 4, 16, 16}, {74, 30, 16, 16}};
    engine::Rect square{40, 40, 10, 10};
    engine::Rect clip{0, 0, kW, 40};

    // Builds a new list from the current fields, so a test changes a field and calls this again.
    // Quads are painted in list order: the background comes first and replaces what is below it,
    // the rest blend over it.
    engine::DrawList List() const {
        engine::DrawList list;
        Picture(list, {0, 0, kW, kH}, background, false, engine::Blend::None);
        for (const auto& t : tiles) Picture(list, t, tile, true);
        Picture(list, {10, 30, 23, 19}, scaled, false);  // drawn larger than it is
        // All four corners sample the middle of the white picture, so linear filtering cannot pull
        // in a neighbour on the page. Reference draws this square with the page texture too, and
        // white leaves the vertex colour as it is.
        const engine::Vec2 middle{(white.u0 + white.u1) / 2, (white.v0 + white.v1) / 2};
        const engine::Vec2 plain[4] = {middle, middle, middle, middle};
        list.Quad(Corners(square), plain, -1, engine::Color(0.2f, 0.8f, 0.4f, 0.6f), false, {});
        return list;
    }

    void Picture(engine::DrawList& list, engine::Rect r, const engine::ImageRegion& region, bool clipped,
                 engine::Blend blend = engine::Blend::Alpha) const {
        // In a draw list y grows upwards, so the first two corners are the lower ones and take v1,
        // the picture's last row.
        const engine::Vec2 uvs[4] = {
            {region.u0, region.v1}, {region.u1, region.v1}, {region.u1, region.v0}, {region.u0, region.v0}};
        list.Quad(Corners(r), uvs, region.page, engine::Color(1, 1, 1, 1), clipped, clip, blend);
    }

    static const engine::Vec2* Corners(engine::Rect r) {
        // The array is shared by all calls on a thread: a returned pointer holds its corners only
        // until the next call.
        static thread_local engine::Vec2 c[4];
        c[0] = {r.x, r.y}, c[1] = {r.x + r.w, r.y}, c[2] = {r.x + r.w, r.y + r.h}, c[3] = {r.x, r.y + r.h};
        return c;
    }
};

// A picture of w × h pixels in a pattern of its own, so that a misplaced or missing sample shows.
std::vector<std::uint8_t> Pattern(int w, int h, int seed, std::uint8_t alpha) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
    for (int i = 0; i < w * h; ++i) {
        // Values wrap at 256: pixel 40 with seed 1 gets red 40 * 7 + 40 = 320, stored as 64. Red
        // and green change with each pixel and blue with each row, so a shift in either direction
        // shows.
        rgba[i * 4 + 0] = static_cast<std::uint8_t>(i * 7 + seed * 40);
        rgba[i * 4 + 1] = static_cast<std::uint8_t>(i * 13 + seed);
        rgba[i * 4 + 2] = static_cast<std::uint8_t>((i / w) * 9 + seed * 3);
        rgba[i * 4 + 3] = alpha;
    }
    return rgba;
}

// The game's renderer drawing into a software surface: what it shows can be read back pixel by pixel.
struct Output {
    // Members are initialised in the order they are declared, and each of the first two is needed
    // by a later one: the surface by the SDL renderer, that by the game's renderer.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    std::shared_ptr<platform::Atlas> atlas = std::make_shared<platform::Atlas>();
    std::unique_ptr<platform::Renderer> renderer = std::make_unique<platform::Renderer>(sdl, atlas);
    Scene scene;

    Output() {
        auto add = [&](int w, int h, int seed, std::uint8_t alpha) {
            auto rgba = Pattern(w, h, seed, alpha);
            return atlas->Add(w, h, rgba.data(), w * 4);
        };
        // The temporary vector lives until the end of this statement, long enough for Add to read
        // from it.
        scene.white = atlas->Add(16, 16, std::vector<std::uint8_t>(16 * 16 * 4, 0xFF).data(), 16 * 4);
        scene.background = add(kW, kH, 1, 0xFF);
        EXPECT_TRUE(scene.background.opaque);
        // Being partly see-through, the tile lets what lies beneath it show, so a redraw that
        // forgets the layer below changes the pixels.
        scene.tile = add(16, 16, 2, 0xC0);
        scene.scaled = add(12, 9, 3, 0xFF);
    }
    ~Output() {
        // The renderer has to go while the SDL renderer still exists. Left to the member's own
        // destructor, it would go after this body, when SDL's objects are already destroyed.
        renderer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    bool Render(const engine::DrawList& list) {
        const bool drawn = renderer->Render(list, {kW, kH}, {kW, kH});
        renderer->Show();
        // SDL may hold drawing commands back in a batch; without the flush the surface could still
        // show the previous frame.
        SDL_RenderFlush(sdl);
        return drawn;
    }
    std::vector<std::uint32_t> Pixels() const {
        // Reads the surface as one run of kW * kH values, which holds because rows of 32-bit
        // pixels have no padding here.
        const auto* p = static_cast<const std::uint32_t*>(surface->pixels);
        return {p, p + kW * kH};
    }
};

// How many pixels differ between two pictures of the output.
int Differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
    // Pixels that only one picture has count as differing, so an empty or short picture never
    // passes for an equal one.
    return n + static_cast<int>(a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
}

// What a frame drawn only where it changed shows, against the same list drawn whole by a new renderer.
TEST(Renderer, AFrameDrawnWhereItChangedShowsWhatAWholeDrawShows) {
    struct Case {
        const char* what;
        // The change is a function so that it can be applied in the same way to the kept scene and
        // to the fresh one.
        void (*change)(Scene&);
    } cases[] = {
        {"a picture moved by a fraction of a pixel",
         [](Scene& s) { s.tiles[1].x += 3.4f, s.tiles[1].y += 0.6f; }},
        {"a picture moved under the clip's edge", [](Scene& s) { s.tiles[3].y += 5; }},
        {"a picture gone from the middle of the list", [](Scene& s) { s.tiles.erase(s.tiles.begin() + 1); }},
        {"a see-through square moved over the others", [](Scene& s) { s.square.x -= 25, s.square.y -= 30; }},
        {"the clip grown", [](Scene& s) { s.clip.h += 12; }},
    };
    for (const auto& c : cases) {
        Output kept;
        ASSERT_TRUE(kept.Render(kept.scene.List())) << c.what << ": the first frame is drawn";
        c.change(kept.scene);
        ASSERT_TRUE(kept.Render(kept.scene.List())) << c.what;
        // Drawn covers the latest frame only. An area of the full 288 * 264 = 76032 pixels would
        // mean that the second frame was drawn whole, and the comparison below would then prove
        // nothing about partial drawing.
        const long area = kept.renderer->Drawn().Area();
        EXPECT_LT(area, kW * kH) << c.what << ": drawn where it changed, not all over";

        // This renderer never saw the unchanged scene, so it has no earlier frame to keep parts
        // of.
        Output fresh;
        c.change(fresh.scene);
        fresh.Render(fresh.scene.List());
        EXPECT_EQ(Differing(kept.Pixels(), fresh.Pixels()), 0) << c.what;
    }
}

// Every triangle of a list drawn straight with SDL, one call a batch, nothing left out: what the list shows
// with nothing hidden skipped. The page's pixels are taken before a renderer takes the atlas.
struct Reference {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    SDL_Texture* page = nullptr;
    explicit Reference(const platform::Atlas& atlas) {
        const int n = platform::Atlas::kPageSize;
        // The format names a packed 32-bit value; on a little-endian machine its bytes lie as red,
        // green, blue, alpha, the order in which Pattern writes them.
        page = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, n, n);
        // Only the first page is copied, so every picture in the list has to fit on it.
        SDL_UpdateTexture(page, nullptr, atlas.Pages()[0].rgba.data(), n * 4);
        SDL_SetTextureScaleMode(page, SDL_ScaleModeLinear);
    }
    ~Reference() {
        SDL_DestroyTexture(page);
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    std::vector<std::uint32_t> Draw(const engine::DrawList& list) {
        std::vector<SDL_Vertex> verts;
        // SDL's y grows downwards, hence kH - y. The packed vertex colour holds red in its lowest
        // byte and alpha in its highest.
        for (const auto& v : list.vertices)
            verts.push_back({{v.x, kH - v.y},
                             {static_cast<Uint8>(v.color & 0xFF), static_cast<Uint8>((v.color >> 8) & 0xFF),
                              static_cast<Uint8>((v.color >> 16) & 0xFF), static_cast<Uint8>(v.color >> 24)},
                             {v.u, v.v}});
        SDL_SetRenderDrawColor(sdl, 0x1A, 0x12, 0x0C, 255);
        SDL_RenderClear(sdl);
        for (const auto& b : list.batches) {
            SDL_SetTextureBlendMode(
                page, b.blend == engine::Blend::None ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            // The clip is flipped by its upper edge: {0, 0, 288, 40} becomes y = 264 - 0 - 40 =
            // 224 with height 40, the bottom 40 rows of the surface.
            const SDL_Rect clip{static_cast<int>(b.clip.x), static_cast<int>(kH - b.clip.y - b.clip.h),
                                static_cast<int>(b.clip.w), static_cast<int>(b.clip.h)};
            SDL_RenderSetClipRect(sdl, b.clipped ? &clip : nullptr);
            // Indices count from the start of the whole list, so each call gets all the vertices
            // and only its own slice of indices.
            std::vector<int> idx(list.indices.begin() + b.firstIndex,
                                 list.indices.begin() + b.firstIndex + b.indexCount);
            SDL_RenderGeometry(sdl, page, verts.data(), static_cast<int>(verts.size()), idx.data(),
                               static_cast<int>(idx.size()));
        }
        SDL_RenderFlush(sdl);
        const auto* p = static_cast<const std::uint32_t*>(surface->pixels);
        return {p, p + kW * kH};
    }
};

// An opaque picture hides what lies under it, so that is not drawn there; what shows is still every
// triangle drawn in turn: at its edges, through a see-through pixel, under a faded copy, over it.
TEST(Renderer, WhatAnOpaquePictureHidesIsLeftOutWithoutChangingAPixel) {
    struct Case {
        const char* what;
        std::uint8_t seeThrough;  // the alpha of one of the panel's pixels
        float alpha;              // the panel's own
        engine::Rect panel;
    } cases[] = {
        {"an opaque panel at whole pixels", 0xFF, 1, {60, 20, 150, 120}},
        {"an opaque panel at fractions of a pixel", 0xFF, 1, {60.4f, 19.7f, 150.5f, 120.2f}},
        {"a panel with one see-through pixel", 0x80, 1, {60, 20, 150, 120}},
        {"a panel faded a little", 0xFF, 0.99f, {60, 20, 150, 120}},
    };
    for (const auto& c : cases) {
        auto atlas = std::make_shared<platform::Atlas>();
        Scene scene;
        auto add = [&](int w, int h, int seed, std::uint8_t alpha) {
            auto rgba = Pattern(w, h, seed, alpha);
            return atlas->Add(w, h, rgba.data(), w * 4);
        };
        scene.white = atlas->Add(16, 16, std::vector<std::uint8_t>(16 * 16 * 4, 0xFF).data(), 16 * 4);
        scene.background = add(kW, kH, 1, 0xFF);
        scene.tile = add(16, 16, 2, 0xC0);
        scene.scaled = add(12, 9, 3, 0xFF);
        auto panelPixels = Pattern(100, 80, 5, 0xFF);
        // Changes the alpha byte of the pixel in row 40, column 50: (40 * 100 + 50) * 4 + 3 =
        // 16203. With 0xFF the panel stays fully opaque.
        panelPixels[(40 * 100 + 50) * 4 + 3] = c.seeThrough;
        const auto panel = atlas->Add(100, 80, panelPixels.data(), 100 * 4);
        auto build = [&](float tileX) {
            // The tile spans y 30 to 46 and starts at x 100 or 140.3, so in both positions it lies
            // inside the panel, which covers about 60 to 210 by 20 to 140.
            scene.tiles[1] = {tileX, 30, 16, 16};
            engine::DrawList list = scene.List();
            const engine::Vec2 uvs[4] = {
                {panel.u0, panel.v1}, {panel.u1, panel.v1}, {panel.u1, panel.v0}, {panel.u0, panel.v0}};
            list.Quad(Scene::Corners(c.panel), uvs, panel.page, engine::Color(1, 1, 1, c.alpha), false, {});
            // This see-through tile comes after the panel in the list, so it lies on top and must
            // be blended with it, not left out.
            scene.Picture(list, {c.panel.x + 20, c.panel.y + 30, 40, 30}, scene.tile, false);
            return list;
        };
        const auto first = build(100), moved = build(140.3f);
        Reference reference(*atlas);
        // Draw clears the surface first and returns a copy, so one reference can supply both
        // pictures.
        const auto wantFirst = reference.Draw(first), wantMoved = reference.Draw(moved);

        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
        {
            // The inner block ends the renderer's life before the SDL renderer and the surface are
            // destroyed below.
            platform::Renderer renderer(sdl, atlas);
            auto pixels = [&] {
                renderer.Show();
                SDL_RenderFlush(sdl);
                const auto* p = static_cast<const std::uint32_t*>(surface->pixels);
                return std::vector<std::uint32_t>(p, p + kW * kH);
            };
            ASSERT_TRUE(renderer.Render(first, {kW, kH}, {kW, kH})) << c.what;
            EXPECT_EQ(Differing(pixels(), wantFirst), 0) << c.what << ": drawn whole";
            // A picture moved under the panel, across its edge.
            renderer.Render(moved, {kW, kH}, {kW, kH});
            EXPECT_EQ(Differing(pixels(), wantMoved), 0) << c.what << ": drawn where it changed";
        }
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
}

TEST(Renderer, AFrameLikeTheLastIsNotDrawnUnlessAPictureItShowsWasRewritten) {
    Output out;
    ASSERT_TRUE(out.Render(out.scene.List()));
    // List returns a new object each time, so the frames are found alike by their contents.
    EXPECT_FALSE(out.Render(out.scene.List())) << "nothing changed";

    // A picture redrawn in place (as a companion is) keeps its room and its list; the frame still changes.
    auto again = Pattern(16, 16, 9, 0xFF);
    // The tile keeps its place on the page, so the draw list is the same as before and only the
    // atlas can tell that a frame is needed.
    out.atlas->Replace(out.scene.tile, again.data(), 16 * 4);
    ASSERT_TRUE(out.Render(out.scene.List()));
    Output fresh;
    fresh.atlas->Replace(fresh.scene.tile, again.data(), 16 * 4);
    fresh.Render(fresh.scene.List());
    EXPECT_EQ(Differing(out.Pixels(), fresh.Pixels()), 0);
    // The rewrite counts once; after it has been drawn, the same list is skipped again.
    EXPECT_FALSE(out.Render(out.scene.List()));
}

TEST(Renderer, ANewOutputSizeOrLayoutDrawsTheWholeFrame) {
    Output out;
    const auto list = out.scene.List();
    ASSERT_TRUE(out.Render(list));
    // Only the first size changes. The second stays kW by kH, and the drawn area is measured
    // against that one.
    ASSERT_TRUE(out.renderer->Render(list, {kW * 2, kH}, {kW, kH})) << "the layout changed";
    EXPECT_EQ(out.renderer->Drawn().Area(), kW * kH);
    // With the same list and sizes the next frame would otherwise be skipped, as in the test
    // above.
    out.renderer->Invalidate();
    ASSERT_TRUE(out.renderer->Render(list, {kW * 2, kH}, {kW, kH})) << "the kept frame was lost";
    EXPECT_EQ(out.renderer->Drawn().Area(), kW * kH);
}

TEST(Renderer, OnlyALargePictureWithEveryPixelOpaqueCountsAsOpaque) {
    struct Case {
        const char* what;
        int w, h;
        bool oneSeeThroughPixel;
        bool opaque;
    } cases[] = {
        {"a background", 300, 260, false, true},
        {"a background with one see-through pixel", 300, 260, true, false},
        {"a small opaque picture", 40, 40, false, false},
    };
    for (const auto& c : cases) {
        platform::Atlas atlas;
        auto rgba = Pattern(c.w, c.h, 1, 0xFF);
        // Picks column 7 of the last row, so a check that stops early would miss it. An alpha of
        // 0xFE, one below full, is already enough to make the picture not opaque.
        if (c.oneSeeThroughPixel) rgba[(static_cast<std::size_t>(c.h - 1) * c.w + 7) * 4 + 3] = 0xFE;
        EXPECT_EQ(atlas.Add(c.w, c.h, rgba.data(), c.w * 4).opaque, c.opaque) << c.what;
    }
}

TEST(Damage, BoxesThatTouchBecomeOneAndTooManyAreMergedWithoutLosingAny) {
    Damage damage;
    // Boxes are given as x0, y0, x1, y1 with the far edge outside. These two share the edge x = 10
    // without overlapping and become one box of 20 * 10 = 200 pixels.
    damage.Add({0, 0, 10, 10});
    damage.Add({10, 0, 20, 10});
    ASSERT_EQ(damage.Boxes().size(), 1u);
    EXPECT_EQ(damage.Area(), 200);

    std::vector<PixelBox> added;
    // Boxes of 8 by 8 pixels start 50 apart in x, so none touch; box 4, for example, is {200, 40,
    // 208, 48}. Any merging is therefore due to the limit on their number.
    for (int i = 0; i < 20; ++i) added.push_back({i * 50, (i % 3) * 40, i * 50 + 8, (i % 3) * 40 + 8});
    Damage many;
    for (const auto& box : added) many.Add(box);
    EXPECT_LE(many.Boxes().size(), Damage::kMaxBoxes);
    // A merged box may cover more than was added, but each added box must lie wholly within a
    // single one, or part of a change would go undrawn.
    for (const auto& box : added) {
        bool kept = false;
        for (const auto& b : many.Boxes()) kept = kept || b.Contains(box);
        EXPECT_TRUE(kept) << box.x0 << "," << box.y0;
    }
}

}  // namespace
