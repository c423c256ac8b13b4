#pragma once
// Draws a frame's triangle list with SDL_RenderGeometry, one call per batch, letterboxed into the target.

#include <memory>
#include <vector>

#include "engine/draw.h"
#include "platform/atlas.h"
#include "platform/raster.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace platform {

// While it lives it takes each picture as it enters the atlas, so the pages' own pixels stay untouched.
class Renderer : public Atlas::Sink {
  public:
    Renderer(SDL_Renderer* renderer, std::shared_ptr<Atlas> atlas);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // layout: the size the scene was laid out for; target: the output size in pixels.
    void Render(const engine::DrawList& list, engine::Vec2 layout, engine::Vec2 target);
    // Where a point of the output lands in the scene's layout (for the pointer).
    static engine::Vec2 ToLayout(engine::Vec2 targetPoint, engine::Vec2 layout, engine::Vec2 target);

    void Copy(int page, int x, int y, int width, int height, const std::uint8_t* rgba, int pitch) override;

  private:
    SDL_Texture* Texture(int page);
    SDL_Texture* PageTexture(int page);
    SDL_Renderer* renderer_;
    std::shared_ptr<Atlas> atlas_;
    std::vector<SDL_Texture*> textures_;
    std::vector<int> versions_;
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
