#include "platform/renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace platform {

Renderer::Renderer(SDL_Renderer* renderer, std::shared_ptr<Atlas> atlas)
    : renderer_(renderer), atlas_(std::move(atlas)) {
    atlas_->SetSink(this);
}

Renderer::~Renderer() {
    atlas_->SetSink(nullptr);
    for (auto* t : textures_)
        if (t) SDL_DestroyTexture(t);
}

SDL_Texture* Renderer::Texture(int page) {
    if (static_cast<int>(textures_.size()) <= page) {
        textures_.resize(page + 1, nullptr);
        versions_.resize(page + 1, -1);
    }
    if (!textures_[page]) {
        textures_[page] = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                            Atlas::kPageSize, Atlas::kPageSize);
        SDL_SetTextureBlendMode(textures_[page], SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(textures_[page], SDL_ScaleModeLinear);
    }
    return textures_[page];
}

void Renderer::Copy(int page, int x, int y, int width, int height, const std::uint8_t* rgba, int pitch) {
    SDL_Texture* texture = Texture(page);
    SDL_Rect area{x, y, width, height};
    if (texture) SDL_UpdateTexture(texture, &area, rgba, pitch);
}

SDL_Texture* Renderer::PageTexture(int page) {
    if (page < 0) page = 0;
    auto& pages = atlas_->Pages();
    if (page >= static_cast<int>(pages.size())) return nullptr;
    Texture(page);
    auto& p = pages[page];
    if (versions_[page] != p.version) {
        // Only the area changed since the last copy goes up: a redrawn companion is a small part of a page,
        // and a new page's first copy is only the rows its pictures fill (the rest is never sampled).
        int x0 = std::max(0, p.dirtyX0), y0 = std::max(0, p.dirtyY0);
        int x1 = std::min(Atlas::kPageSize, p.dirtyX1), y1 = std::min(Atlas::kPageSize, p.dirtyY1);
        if (x0 < x1 && y0 < y1) {
            SDL_Rect area{x0, y0, x1 - x0, y1 - y0};
            const bool copied =
                SDL_UpdateTexture(textures_[page], &area,
                                  &p.rgba[(static_cast<std::size_t>(y0) * Atlas::kPageSize + x0) * 4],
                                  Atlas::kPageSize * 4) == 0;
            // Pictures that came in before this renderer took the atlas's (the first screen's, drawn while
            // the window opened) are in the texture now; the renderer takes every later one as it comes,
            // so the page's own bytes are never read again.
            if (copied) p.rgba.Discard();
        }
        p.dirtyX0 = p.dirtyY0 = Atlas::kPageSize;
        p.dirtyX1 = p.dirtyY1 = 0;
        versions_[page] = p.version;
    }
    return textures_[page];
}

namespace {
struct Fit {
    float scale, ox, oy;
};
Fit Letterbox(engine::Vec2 layout, engine::Vec2 target) {
    float scale = std::min(target.x / std::max(1.f, layout.x), target.y / std::max(1.f, layout.y));
    return {scale, (target.x - layout.x * scale) / 2, (target.y - layout.y * scale) / 2};
}
}  // namespace

engine::Vec2 Renderer::ToLayout(engine::Vec2 p, engine::Vec2 layout, engine::Vec2 target) {
    Fit f = Letterbox(layout, target);
    // The output's y runs downward, the layout's upward.
    return {(p.x - f.ox) / f.scale, layout.y - (p.y - f.oy) / f.scale};
}

void Renderer::Render(const engine::DrawList& list, engine::Vec2 layout, engine::Vec2 target) {
    Fit f = Letterbox(layout, target);
    SDL_SetRenderDrawColor(renderer_, 0x1A, 0x12, 0x0C, 255);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderClear(renderer_);
    std::vector<SDL_Vertex> verts(list.vertices.size());
    for (std::size_t i = 0; i < list.vertices.size(); ++i) {
        const auto& v = list.vertices[i];
        verts[i].position = {f.ox + v.x * f.scale, f.oy + (layout.y - v.y) * f.scale};
        verts[i].color = {static_cast<Uint8>(v.color & 0xFF), static_cast<Uint8>((v.color >> 8) & 0xFF),
                          static_cast<Uint8>((v.color >> 16) & 0xFF), static_cast<Uint8>(v.color >> 24)};
        verts[i].tex_coord = {v.u, v.v};
    }
    SDL_Rect full{static_cast<int>(f.ox), static_cast<int>(f.oy),
                  static_cast<int>(std::ceil(layout.x * f.scale)),
                  static_cast<int>(std::ceil(layout.y * f.scale))};
    for (const auto& batch : list.batches) {
        if (batch.indexCount == 0) continue;
        if (batch.clipped) {
            SDL_Rect clip{
                static_cast<int>(std::floor(f.ox + batch.clip.x * f.scale)),
                static_cast<int>(std::floor(f.oy + (layout.y - batch.clip.y - batch.clip.h) * f.scale)),
                static_cast<int>(std::ceil(batch.clip.w * f.scale)),
                static_cast<int>(std::ceil(batch.clip.h * f.scale))};
            SDL_Rect both;
            if (!SDL_IntersectRect(&clip, &full, &both)) continue;
            SDL_RenderSetClipRect(renderer_, &both);
        } else {
            SDL_RenderSetClipRect(renderer_, &full);
        }
        SDL_Texture* texture = PageTexture(batch.page);
        SDL_RenderGeometry(renderer_, texture, verts.data(), static_cast<int>(verts.size()),
                           reinterpret_cast<const int*>(list.indices.data() + batch.firstIndex),
                           static_cast<int>(batch.indexCount));
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

Offscreen::Offscreen(int width, int height, std::shared_ptr<Atlas> atlas) : atlas_(std::move(atlas)) {
    canvas_.width = width;
    canvas_.height = height;
}

void Offscreen::Render(const engine::DrawList& list, engine::Vec2 layout) {
    Rasterize(list, layout, *atlas_, canvas_);
}

bool Offscreen::SavePng(const std::string& file) const {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(canvas_.pixels.data()), canvas_.width,
                                           canvas_.height, 32, canvas_.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return false;
    bool ok = IMG_SavePNG(surface, file.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

std::uint32_t Offscreen::Pixel(int x, int y) const {
    return canvas_.pixels.at(static_cast<std::size_t>(y) * canvas_.width + x);
}

}  // namespace platform
