#include "platform/renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

struct Fit {
    float scale, ox, oy;
};

Fit Letterbox(engine::Vec2 layout, engine::Vec2 target) {
    float scale = std::min(target.x / std::max(1.f, layout.x), target.y / std::max(1.f, layout.y));
    return {scale, (target.x - layout.x * scale) / 2, (target.y - layout.y * scale) / 2};
}

constexpr std::uint8_t kClear[3] = {0x1A, 0x12, 0x0C};

// Pictures smaller than this (in output pixels) hide too little to be worth a part of their own.
constexpr long kOccluderArea = 64 * 64;
// A picture takes a part of a box when it hides at least 1/kPartOfBox of it; a frame splits its boxes
// into kMaxParts parts at most, each a pass over the list.
constexpr long kPartOfBox = 8;
constexpr int kMaxParts = 40;

// Where the layout lands in the output, in whole pixels.
PixelBox Letterboxed(const Fit& f, engine::Vec2 layout) {
    const int x0 = static_cast<int>(f.ox), y0 = static_cast<int>(f.oy);
    return {x0, y0, x0 + static_cast<int>(std::ceil(layout.x * f.scale)),
            y0 + static_cast<int>(std::ceil(layout.y * f.scale))};
}

PixelBox ClipBox(const engine::DrawBatch& batch, const Fit& f, engine::Vec2 layout) {
    const int x0 = static_cast<int>(std::floor(f.ox + batch.clip.x * f.scale));
    const int y0 = static_cast<int>(std::floor(f.oy + (layout.y - batch.clip.y - batch.clip.h) * f.scale));
    return {x0, y0, x0 + static_cast<int>(std::ceil(batch.clip.w * f.scale)),
            y0 + static_cast<int>(std::ceil(batch.clip.h * f.scale))};
}

SDL_Rect ToSdl(const PixelBox& b) {
    return {b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0};
}

struct Point {
    float x, y;
};

Point ToOutput(const engine::Vertex& v, const Fit& f, engine::Vec2 layout) {
    return {f.ox + v.x * f.scale, f.oy + (layout.y - v.y) * f.scale};
}

// The pixels a triangle can touch, with one to spare on each side.
PixelBox Bounds(Point a, Point b, Point c) {
    return {static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))) - 1,
            static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))) - 1,
            static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))) + 1,
            static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))) + 1};
}

bool SameBatch(const engine::DrawBatch& a, const engine::DrawBatch& b) {
    return a.page == b.page && a.blend == b.blend && a.clipped == b.clipped &&
           (!a.clipped || a.clip == b.clip);
}

bool SameVertex(const engine::Vertex& a, const engine::Vertex& b) {
    return a.x == b.x && a.y == b.y && a.u == b.u && a.v == b.v && a.color == b.color;
}

// A list's triangles in drawing order, each with its batch.
struct Triangles {
    const engine::DrawList& list;
    std::vector<std::uint32_t> batchOf;
    explicit Triangles(const engine::DrawList& l) : list(l) {
        batchOf.reserve(l.indices.size() / 3);
        for (std::uint32_t b = 0; b < l.batches.size(); ++b)
            batchOf.insert(batchOf.end(), l.batches[b].indexCount / 3, b);
    }
    std::size_t Size() const { return batchOf.size(); }
    const engine::DrawBatch& Batch(std::size_t t) const { return list.batches[batchOf[t]]; }
    // The batches lie one after another in the index list, three indices a triangle.
    const engine::Vertex& At(std::size_t t, int corner) const {
        return list.vertices[list.indices[t * 3 + corner]];
    }
};

bool SameTriangle(const Triangles& a, std::size_t i, const Triangles& b, std::size_t j) {
    if (!SameBatch(a.Batch(i), b.Batch(j))) return false;
    for (int k = 0; k < 3; ++k)
        if (!SameVertex(a.At(i, k), b.At(j, k))) return false;
    return true;
}

PixelBox TriangleBox(const Triangles& tris, std::size_t t, const Fit& f, engine::Vec2 layout,
                     const PixelBox& full) {
    PixelBox box = Bounds(ToOutput(tris.At(t, 0), f, layout), ToOutput(tris.At(t, 1), f, layout),
                          ToOutput(tris.At(t, 2), f, layout))
                       .Intersect(full);
    if (tris.Batch(t).clipped) box = box.Intersect(ClipBox(tris.Batch(t), f, layout));
    return box;
}

// The atlas pixels a triangle samples, with the neighbours that filtering reads.
bool Samples(const Triangles& tris, std::size_t t, const PageArea& area) {
    const int page = std::max(0, tris.Batch(t).page);
    if (page != area.page) return false;
    float u0 = 1, v0 = 1, u1 = 0, v1 = 0;
    for (int k = 0; k < 3; ++k) {
        const auto& v = tris.At(t, k);
        u0 = std::min(u0, v.u), u1 = std::max(u1, v.u), v0 = std::min(v0, v.v), v1 = std::max(v1, v.v);
    }
    constexpr float n = Atlas::kPageSize;
    return u0 * n - 1 < static_cast<float>(area.x1) && u1 * n + 1 > static_cast<float>(area.x0) &&
           v0 * n - 1 < static_cast<float>(area.y1) && v1 * n + 1 > static_cast<float>(area.y0);
}

// A triangle whose texels sit on the output's pixels one for one: nearest sampling reads the same texel
// that bilinear sampling would, with none of its neighbours' weight.
bool OneToOne(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    constexpr float n = Atlas::kPageSize, kSlack = 1e-3f;
    const float dx = a.tex_coord.x * n - a.position.x, dy = a.tex_coord.y * n - a.position.y;
    if (std::abs(dx - std::round(dx)) > kSlack || std::abs(dy - std::round(dy)) > kSlack) return false;
    for (const SDL_Vertex* v : {&b, &c})
        if (std::abs(v->tex_coord.x * n - v->position.x - dx) > kSlack ||
            std::abs(v->tex_coord.y * n - v->position.y - dy) > kSlack)
            return false;
    return true;
}

}  // namespace

PixelBox PixelBox::Union(const PixelBox& o) const {
    if (Empty()) return o;
    if (o.Empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

PixelBox PixelBox::Intersect(const PixelBox& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

bool PixelBox::Touches(const PixelBox& o) const {
    return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1;
}

bool PixelBox::Contains(const PixelBox& o) const {
    return o.Empty() || (x0 <= o.x0 && y0 <= o.y0 && x1 >= o.x1 && y1 >= o.y1);
}

void Damage::Add(PixelBox box) {
    if (box.Empty()) return;
    for (;;) {
        auto touching = std::find_if(boxes_.begin(), boxes_.end(), [&](auto& b) { return b.Touches(box); });
        if (touching == boxes_.end()) break;
        box = box.Union(*touching);
        boxes_.erase(touching);
    }
    boxes_.push_back(box);
    if (boxes_.size() <= kMaxBoxes) return;
    // Too many: the two whose union adds the least area become one.
    std::size_t bi = 0, bj = 1;
    long best = -1;
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        for (std::size_t j = i + 1; j < boxes_.size(); ++j) {
            const long extra = boxes_[i].Union(boxes_[j]).Area() - boxes_[i].Area() - boxes_[j].Area();
            if (best < 0 || extra < best) best = extra, bi = i, bj = j;
        }
    const PixelBox merged = boxes_[bi].Union(boxes_[bj]);
    boxes_.erase(boxes_.begin() + static_cast<std::ptrdiff_t>(bj));
    boxes_.erase(boxes_.begin() + static_cast<std::ptrdiff_t>(bi));
    Add(merged);
}

long Damage::Area() const {
    long area = 0;
    for (auto& b : boxes_) area += b.Area();
    return area;
}

void FindDamage(const engine::DrawList& before, const engine::DrawList& now,
                const std::vector<PageArea>& rewritten, engine::Vec2 layout, engine::Vec2 target,
                Damage& damage) {
    const Fit f = Letterbox(layout, target);
    const PixelBox full = Letterboxed(f, layout);
    const Triangles a(before), b(now);
    // What both lists begin and end with is drawn alike; of the rest, a triangle that changed in place
    // damages where it was and where it is, and a run that grew or shrank damages all it covers.
    std::size_t head = 0;
    const std::size_t shorter = std::min(a.Size(), b.Size());
    while (head < shorter && SameTriangle(a, head, b, head)) ++head;
    std::size_t tail = 0;
    while (tail < shorter - head && SameTriangle(a, a.Size() - 1 - tail, b, b.Size() - 1 - tail)) ++tail;
    const std::size_t restA = a.Size() - head - tail, restB = b.Size() - head - tail;
    for (std::size_t k = 0; k < std::max(restA, restB); ++k) {
        const bool inA = k < restA, inB = k < restB;
        if (inA && inB && SameTriangle(a, head + k, b, head + k)) continue;
        if (inA) damage.Add(TriangleBox(a, head + k, f, layout, full));
        if (inB) damage.Add(TriangleBox(b, head + k, f, layout, full));
    }
    if (rewritten.empty()) return;
    for (std::size_t t = 0; t < b.Size(); ++t)
        for (const auto& area : rewritten)
            if (Samples(b, t, area)) {
                damage.Add(TriangleBox(b, t, f, layout, full));
                break;
            }
}

void Opacity::Mark(int page, int x, int y, int width, int height, const std::uint8_t* rgba, int pitch) {
    if (page < 0) return;
    if (static_cast<int>(pages_.size()) <= page) pages_.resize(page + 1);
    auto& bits = pages_[page];
    if (bits.empty()) bits.assign(static_cast<std::size_t>(kWords) * Atlas::kPageSize, 0);
    for (int row = std::max(0, -y); row < height && y + row < Atlas::kPageSize; ++row) {
        const std::uint8_t* src = rgba + static_cast<std::ptrdiff_t>(row) * pitch;
        std::uint64_t* line = &bits[static_cast<std::size_t>(y + row) * kWords];
        for (int col = std::max(0, -x); col < width && x + col < Atlas::kPageSize; ++col) {
            const std::uint64_t bit = std::uint64_t{1} << ((x + col) % 64);
            if (src[col * 4 + 3] == 0xFF)
                line[(x + col) / 64] |= bit;
            else
                line[(x + col) / 64] &= ~bit;
        }
    }
}

bool Opacity::Opaque(int page, int x0, int y0, int x1, int y1) const {
    if (page < 0 || page >= static_cast<int>(pages_.size()) || pages_[page].empty()) return false;
    if (x0 < 0 || y0 < 0 || x1 > Atlas::kPageSize || y1 > Atlas::kPageSize || x0 >= x1 || y0 >= y1)
        return false;
    const auto& bits = pages_[page];
    for (int row = y0; row < y1; ++row) {
        const std::uint64_t* line = &bits[static_cast<std::size_t>(row) * kWords];
        for (int w = x0 / 64; w <= (x1 - 1) / 64; ++w) {
            const int from = std::max(x0, w * 64) - w * 64, to = std::min(x1, w * 64 + 64) - w * 64;
            const std::uint64_t want =
                to - from == 64 ? ~std::uint64_t{0} : ((std::uint64_t{1} << (to - from)) - 1) << from;
            if ((line[w] & want) != want) return false;
        }
    }
    return true;
}

Renderer::Renderer(SDL_Renderer* renderer, std::shared_ptr<Atlas> atlas)
    : renderer_(renderer), atlas_(std::move(atlas)) {
    atlas_->SetSink(this);
}

Renderer::~Renderer() {
    atlas_->SetSink(nullptr);
    for (auto* t : textures_)
        if (t) SDL_DestroyTexture(t);
    if (frame_) SDL_DestroyTexture(frame_);
}

SDL_Texture* Renderer::Texture(int page) {
    if (static_cast<int>(textures_.size()) <= page) {
        textures_.resize(page + 1, nullptr);
        versions_.resize(page + 1, -1);
        nearest_.resize(page + 1, -1);
    }
    if (!textures_[page]) {
        textures_[page] = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                            Atlas::kPageSize, Atlas::kPageSize);
        SDL_SetTextureBlendMode(textures_[page], SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(textures_[page], SDL_ScaleModeLinear);
        nearest_[page] = 0;
    }
    return textures_[page];
}

void Renderer::Copy(int page, int x, int y, int width, int height, const std::uint8_t* rgba, int pitch) {
    SDL_Texture* texture = Texture(page);
    SDL_Rect area{x, y, width, height};
    if (texture) SDL_UpdateTexture(texture, &area, rgba, pitch);
    opacity_.Mark(page, x, y, width, height, rgba, pitch);
    // What showed the old pixels here is drawn again.
    rewritten_.push_back({page, x, y, x + width, y + height});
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
            const std::uint8_t* first = &p.rgba[(static_cast<std::size_t>(y0) * Atlas::kPageSize + x0) * 4];
            opacity_.Mark(page, x0, y0, x1 - x0, y1 - y0, first, Atlas::kPageSize * 4);
            const bool copied = SDL_UpdateTexture(textures_[page], &area, first, Atlas::kPageSize * 4) == 0;
            // Pictures that came in before this renderer took the atlas's (the first screen's, drawn while
            // the window opened) are in the texture now; the renderer takes every later one as it comes,
            // so the page's own bytes are never read again.
            if (copied) p.rgba.Discard();
            rewritten_.push_back({page, x0, y0, x1, y1});
        }
        p.dirtyX0 = p.dirtyY0 = Atlas::kPageSize;
        p.dirtyX1 = p.dirtyY1 = 0;
        versions_[page] = p.version;
    }
    return textures_[page];
}

engine::Vec2 Renderer::ToLayout(engine::Vec2 p, engine::Vec2 layout, engine::Vec2 target) {
    Fit f = Letterbox(layout, target);
    // The output's y runs downward, the layout's upward.
    return {(p.x - f.ox) / f.scale, layout.y - (p.y - f.oy) / f.scale};
}

bool Renderer::KeepFrame(int width, int height) {
    if (outputKeeps_) {
        const bool same = frameWidth_ == width && frameHeight_ == height;
        frameWidth_ = width, frameHeight_ = height;
        return !same;
    }
    if (frame_ && frameWidth_ == width && frameHeight_ == height) return false;
    if (frame_) SDL_DestroyTexture(frame_);
    frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    frameWidth_ = width, frameHeight_ = height;
    if (frame_) {
        SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(frame_, SDL_ScaleModeNearest);
    }
    return true;
}

bool Renderer::Render(const engine::DrawList& list, engine::Vec2 layout, engine::Vec2 target) {
    const int width = static_cast<int>(target.x), height = static_cast<int>(target.y);
    if (KeepFrame(width, height) || layout != lastLayout_ || target != lastTarget_) whole_ = true;
    // Pictures go up first, so that what they replaced is known to need drawing again.
    for (const auto& batch : list.batches) PageTexture(batch.page);
    const PixelBox output{0, 0, width, height};
    damage_.Clear();
    if (!whole_) FindDamage(last_, list, rewritten_, layout, target, damage_);
    // Past most of the screen one pass over all of it costs less than several; and without a kept frame
    // (a driver with no render targets) any change draws all of it.
    if (whole_ ||
        (damage_.Area() > 0 && ((!frame_ && !outputKeeps_) || damage_.Area() * 5 > output.Area() * 3))) {
        damage_.Clear();
        damage_.Add(output);
    }
    rewritten_.clear();
    last_ = list;
    lastLayout_ = layout, lastTarget_ = target;
    whole_ = false;
    if (damage_.Boxes().empty()) return false;

    const Fit f = Letterbox(layout, target);
    verts_.resize(list.vertices.size());
    for (std::size_t i = 0; i < list.vertices.size(); ++i) {
        const auto& v = list.vertices[i];
        const Point p = ToOutput(v, f, layout);
        verts_[i].position = {p.x, p.y};
        verts_[i].color = {static_cast<Uint8>(v.color & 0xFF), static_cast<Uint8>((v.color >> 8) & 0xFF),
                           static_cast<Uint8>((v.color >> 16) & 0xFF), static_cast<Uint8>(v.color >> 24)};
        verts_[i].tex_coord = {v.u, v.v};
    }
    FindOccluders(list, layout, target);
    if (frame_) SDL_SetRenderTarget(renderer_, frame_);
    parts_ = static_cast<int>(damage_.Boxes().size());
    for (const auto& box : damage_.Boxes()) DrawParts(list, layout, target, box, 0);
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (frame_) SDL_SetRenderTarget(renderer_, nullptr);
    return true;
}

void Renderer::FindOccluders(const engine::DrawList& list, engine::Vec2 layout, engine::Vec2 target) {
    const Fit f = Letterbox(layout, target);
    const PixelBox full = Letterboxed(f, layout);
    occluders_.clear();
    std::size_t t = 0;
    for (const auto& batch : list.batches) {
        const std::size_t first = t;
        t += batch.indexCount / 3;
        // A quad is two triangles over four corners: a, b, c and a, c, d.
        for (std::size_t q = first; q + 1 < t; ++q) {
            const std::uint32_t* i = &list.indices[q * 3];
            if (i[3] != i[0] || i[4] != i[2]) continue;
            const SDL_Vertex* v[4] = {&verts_[i[0]], &verts_[i[1]], &verts_[i[2]], &verts_[i[5]]};
            float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f, u0 = 2, v0 = 2, u1 = -1, v1 = -1;
            bool solid = true;
            for (const SDL_Vertex* p : v) {
                x0 = std::min(x0, p->position.x), x1 = std::max(x1, p->position.x);
                y0 = std::min(y0, p->position.y), y1 = std::max(y1, p->position.y);
                u0 = std::min(u0, p->tex_coord.x), u1 = std::max(u1, p->tex_coord.x);
                v0 = std::min(v0, p->tex_coord.y), v1 = std::max(v1, p->tex_coord.y);
                solid = solid && p->color.a == 0xFF;
            }
            if (!solid) continue;
            // Every corner on the rectangle's own corners, opposite corners apart: no slanted side.
            bool square = true;
            for (const SDL_Vertex* p : v)
                square = square && (p->position.x == x0 || p->position.x == x1) &&
                         (p->position.y == y0 || p->position.y == y1);
            square = square && v[0]->position.x != v[2]->position.x && v[0]->position.y != v[2]->position.y &&
                     v[1]->position.x != v[3]->position.x && v[1]->position.y != v[3]->position.y;
            // A pixel a whole pixel inside the edges is drawn by the quad whichever way its edge pixels
            // round; its sample reads texels up to one beyond those the corners name.
            PixelBox covers{static_cast<int>(std::ceil(x0)) + 1, static_cast<int>(std::ceil(y0)) + 1,
                            static_cast<int>(std::floor(x1)) - 1, static_cast<int>(std::floor(y1)) - 1};
            covers = covers.Intersect(full);
            if (batch.clipped) covers = covers.Intersect(ClipBox(batch, f, layout));
            if (!square || covers.Area() < kOccluderArea) continue;
            constexpr float n = Atlas::kPageSize;
            if (!opacity_.Opaque(std::max(0, batch.page), static_cast<int>(std::floor(u0 * n)) - 1,
                                 static_cast<int>(std::floor(v0 * n)) - 1,
                                 static_cast<int>(std::ceil(u1 * n)) + 1,
                                 static_cast<int>(std::ceil(v1 * n)) + 1))
                continue;
            occluders_.push_back({q, covers});
        }
    }
}

void Renderer::DrawParts(const engine::DrawList& list, engine::Vec2 layout, engine::Vec2 target,
                         const PixelBox& box, std::size_t from) {
    if (box.Empty()) return;
    // The last picture drawn that hides a fair part of the box: what lies under it there is not drawn.
    const Occluder* best = nullptr;
    if (parts_ + 4 <= kMaxParts)
        for (auto o = occluders_.rbegin(); o != occluders_.rend() && o->triangle > from; ++o)
            if (o->covers.Intersect(box).Area() * kPartOfBox >= box.Area()) {
                best = &*o;
                break;
            }
    if (!best) {
        Draw(list, layout, target, box, from);
        return;
    }
    parts_ += 4;
    const PixelBox in = best->covers.Intersect(box);
    DrawParts(list, layout, target, in, best->triangle);
    // Around it: the rows above and below across the box, then the columns beside it.
    DrawParts(list, layout, target, {box.x0, box.y0, box.x1, in.y0}, from);
    DrawParts(list, layout, target, {box.x0, in.y1, box.x1, box.y1}, from);
    DrawParts(list, layout, target, {box.x0, in.y0, in.x0, in.y1}, from);
    DrawParts(list, layout, target, {in.x1, in.y0, box.x1, in.y1}, from);
}

void Renderer::Draw(const engine::DrawList& list, engine::Vec2 layout, engine::Vec2 target,
                    const PixelBox& box, std::size_t from) {
    const Fit f = Letterbox(layout, target);
    const PixelBox full = Letterboxed(f, layout);
    // The clear is hidden wherever the first thing drawn is an opaque picture that covers the box.
    bool covered = from > 0;
    if (from == 0 && !list.batches.empty() && list.batches[0].blend == engine::Blend::None &&
        list.batches[0].indexCount >= 6 && full.Contains(box) &&
        (!list.batches[0].clipped || ClipBox(list.batches[0], f, layout).Contains(box))) {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (int k = 0; k < 6; ++k) {
            const auto& p = verts_[list.indices[list.batches[0].firstIndex + k]].position;
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
        bool square = true;  // every corner on the bounding box's own corners
        for (int k = 0; k < 6; ++k) {
            const auto& p = verts_[list.indices[list.batches[0].firstIndex + k]].position;
            square = square && (p.x == x0 || p.x == x1) && (p.y == y0 || p.y == y1);
        }
        covered = square && x0 <= static_cast<float>(box.x0) && y0 <= static_cast<float>(box.y0) &&
                  x1 >= static_cast<float>(box.x1) && y1 >= static_cast<float>(box.y1);
    }
    const SDL_Rect area = ToSdl(box);
    SDL_RenderSetClipRect(renderer_, &area);
    if (!covered) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, kClear[0], kClear[1], kClear[2], 255);
        SDL_RenderFillRect(renderer_, &area);
    }
    std::size_t first = 0;  // the batch's first triangle
    for (const auto& batch : list.batches) {
        const std::size_t begin = std::max(first, from) - first;
        first += batch.indexCount / 3;
        if (batch.indexCount == 0 || begin * 3 >= batch.indexCount) continue;
        PixelBox clip = full.Intersect(box);
        if (batch.clipped) clip = clip.Intersect(ClipBox(batch, f, layout));
        if (clip.Empty()) continue;
        // Only the triangles that reach the box; the others would draw nothing in it.
        indices_.clear();
        bool nearest = true;
        for (auto i = static_cast<std::uint32_t>(begin * 3); i + 2 < batch.indexCount; i += 3) {
            const std::uint32_t* idx = &list.indices[batch.firstIndex + i];
            const SDL_Vertex &a = verts_[idx[0]], &b = verts_[idx[1]], &c = verts_[idx[2]];
            if (!Bounds({a.position.x, a.position.y}, {b.position.x, b.position.y},
                        {c.position.x, c.position.y})
                     .Intersect(clip)
                     .Empty()) {
                indices_.insert(indices_.end(), {static_cast<int>(idx[0]), static_cast<int>(idx[1]),
                                                 static_cast<int>(idx[2])});
                nearest = nearest && OneToOne(a, b, c);
            }
        }
        if (indices_.empty()) continue;
        SDL_Texture* texture = PageTexture(batch.page);
        if (texture) {
            const int page = std::max(0, batch.page);
            const int mode = (nearest ? 1 : 0) | (batch.blend == engine::Blend::None ? 2 : 0);
            if (nearest_[page] != mode) {
                // The texture's sampling is a state of its own, not of the queued draws that use it.
                SDL_RenderFlush(renderer_);
                SDL_SetTextureScaleMode(texture, nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
                SDL_SetTextureBlendMode(
                    texture, batch.blend == engine::Blend::None ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                nearest_[page] = mode;
            }
        }
        const SDL_Rect clipRect = ToSdl(clip);
        SDL_RenderSetClipRect(renderer_, &clipRect);
        SDL_RenderGeometry(renderer_, texture, verts_.data(), static_cast<int>(verts_.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
    }
}

void Renderer::Show() {
    if (!frame_) return;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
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
