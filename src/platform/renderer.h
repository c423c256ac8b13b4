#pragma once
// Draws a frame's triangle list with SDL_RenderGeometry, one call per batch, letterboxed into the target.
// The frame is kept in a texture of the output's size and drawn again only where the list changed since
// the last one: a still screen draws nothing, and a small thing that moves costs its own area.

#include <memory>
#include <vector>

#include "engine/draw.h"
#include "platform/atlas.h"
#include "platform/raster.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Vertex;

namespace platform {

// A rectangle of output pixels, [x0, x1) × [y0, y1), y from the top.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
    long Area() const { return Empty() ? 0 : static_cast<long>(x1 - x0) * (y1 - y0); }
    PixelBox Union(const PixelBox& o) const;
    PixelBox Intersect(const PixelBox& o) const;
    bool Touches(const PixelBox& o) const;
    bool Contains(const PixelBox& o) const;
};

// Where one frame's picture differs from the last one's, as a few boxes; the boxes are merged when they
// touch, or when there are too many, so that each costs one pass over the list.
class Damage {
  public:
    static constexpr std::size_t kMaxBoxes = 6;
    void Add(PixelBox box);
    void Clear() { boxes_.clear(); }
    const std::vector<PixelBox>& Boxes() const { return boxes_; }
    long Area() const;

  private:
    std::vector<PixelBox> boxes_;
};

// The output-pixel box of each triangle whose vertices or batch differ between two lists (both letterboxed
// the same way), and of each triangle of `now` that samples an atlas area rewritten meanwhile. A pixel
// outside every box is drawn by the same triangles, in the same order, from the same pixels, in both.
struct PageArea {
    int page = 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // atlas pixels
};
void FindDamage(const engine::DrawList& before, const engine::DrawList& now,
                const std::vector<PageArea>& rewritten, engine::Vec2 layout, engine::Vec2 target,
                Damage& damage);

// Which atlas pixels are wholly opaque, a bit each: an opaque picture at full alpha hides all drawn under it.
class Opacity {
  public:
    // Notes the area's pixels as they now are; rgba is its top-left pixel, pitch in bytes.
    void Mark(int page, int x, int y, int width, int height, const std::uint8_t* rgba, int pitch);
    // Whether every pixel of [x0, x1) × [y0, y1) on the page is opaque; false for an area off the page.
    bool Opaque(int page, int x0, int y0, int x1, int y1) const;

  private:
    static constexpr int kWords = Atlas::kPageSize / 64;  // a row's bits
    std::vector<std::vector<std::uint64_t>> pages_;
};

// While it lives it takes each picture as it enters the atlas, so the pages' own pixels stay untouched.
class Renderer : public Atlas::Sink {
  public:
    Renderer(SDL_Renderer* renderer, std::shared_ptr<Atlas> atlas);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // layout: the size the scene was laid out for; target: the output size in pixels. Draws into the kept
    // frame where the list differs from the last one; false when nothing differs (nothing to present).
    bool Render(const engine::DrawList& list, engine::Vec2 layout, engine::Vec2 target);
    // Puts the kept frame on the output, ready to be presented.
    void Show();
    // The output keeps its pixels from frame to frame (it is never swapped, only copied to the screen where
    // it changed): the frame is drawn straight into it, with no kept texture and no copy.
    void DrawIntoOutput() {
        outputKeeps_ = true;
        whole_ = true;
    }
    // Where the last Render drew.
    const Damage& Drawn() const { return damage_; }
    // The next Render draws the whole frame (the kept frame was lost with the graphics device).
    void Invalidate() { whole_ = true; }
    // The window was uncovered: without a kept frame to show again, the next Render draws it all.
    void Exposed() {
        if (!frame_ && !outputKeeps_) whole_ = true;
    }
    // Where a point of the output lands in the scene's layout (for the pointer).
    static engine::Vec2 ToLayout(engine::Vec2 targetPoint, engine::Vec2 layout, engine::Vec2 target);

    void Copy(int page, int x, int y, int width, int height, const std::uint8_t* rgba, int pitch) override;

  private:
    SDL_Texture* Texture(int page);
    SDL_Texture* PageTexture(int page);
    bool KeepFrame(int width, int height);
    // A rectangle of output pixels that a picture drawn from `triangle` on covers with opaque pixels.
    struct Occluder {
        std::size_t triangle = 0;
        PixelBox covers;
    };
    void FindOccluders(const engine::DrawList& list, engine::Vec2 layout, engine::Vec2 target);
    // Draws the box, each part of it from the last picture that hides all drawn before it there.
    void DrawParts(const engine::DrawList& list, engine::Vec2 layout, engine::Vec2 target,
                   const PixelBox& box, std::size_t from);
    void Draw(const engine::DrawList& list, engine::Vec2 layout, engine::Vec2 target, const PixelBox& box,
              std::size_t from);
    SDL_Renderer* renderer_;
    std::shared_ptr<Atlas> atlas_;
    std::vector<SDL_Texture*> textures_;
    std::vector<int> versions_;
    std::vector<int> nearest_;  // each page texture's sampling as last set: 1 nearest, 0 linear, -1 unknown
    SDL_Texture* frame_ = nullptr;
    int frameWidth_ = 0, frameHeight_ = 0;
    engine::DrawList last_;
    engine::Vec2 lastLayout_{}, lastTarget_{};
    bool whole_ = true;
    bool outputKeeps_ = false;
    std::vector<PageArea> rewritten_;  // atlas areas written since the last frame was drawn
    Damage damage_;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> indices_;
    Opacity opacity_;
    std::vector<Occluder> occluders_;  // in drawing order
    int parts_ = 0;                    // boxes and parts drawn this frame
};

// A software target for pictures of the screen without a display.
class Offscreen {
  public:
    Offscreen(int width, int height, std::shared_ptr<Atlas> atlas);
    void Render(const engine::DrawList& list, engine::Vec2 layout);
    bool SavePng(const std::string& file) const;
    // 0xAARRGGBB at a pixel, y from the top.
    std::uint32_t Pixel(int x, int y) const;

  private:
    std::shared_ptr<Atlas> atlas_;
    Canvas32 canvas_;
};

}  // namespace platform
