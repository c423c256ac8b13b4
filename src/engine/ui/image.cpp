/*
 * Turns a sprite and the owner's rectangle into textured quads or triangles on the draw list.
 * Draw() resolves the tint and the picture's region, fits the rectangle if the aspect is kept,
 * then draws it sliced, filled or as one plain quad. Quads go through EmitQuad(), which applies
 * the mirroring, the context's matrix and its clip; the radial fan mirrors its own vertices.
 */
#include "engine/ui/image.h"

#include <cmath>
#include <utility>

#include "engine/scene_object.h"
#include "engine/world.h"

namespace engine {

Vec2 Image::NativeSize() const {
    auto& images = *GetWorld().GetPorts().images;
    return images.Image(sprite).size;
}

namespace {
// Mirrors a part of the picture inside the whole rectangle: the part moves to the other side and its
// texture coordinates run the other way.
struct Mirror {
    bool x = false, y = false;
    Rect whole{};
};

void EmitQuad(DrawContext& ctx, Rect r, float u0, float v0, float u1, float v1, int page, Color c,
              const Mirror& m, Blend blend = Blend::Alpha) {
    if (m.x) {
        // The part keeps its distance, but from the opposite edge: in a whole from 0 to 100, a
        // part at 0 with width 20 moves to 80.
        r.x = 2 * m.whole.x + m.whole.w - r.x - r.w;
        std::swap(u0, u1);
    }
    if (m.y) {
        r.y = 2 * m.whole.y + m.whole.h - r.y - r.h;
        std::swap(v0, v1);
    }
    const Vec2 corners[4] = {ctx.matrix.Apply({r.x, r.y}), ctx.matrix.Apply({r.x + r.w, r.y}),
                             ctx.matrix.Apply({r.x + r.w, r.y + r.h}), ctx.matrix.Apply({r.x, r.y + r.h})};
    // Corners start at the bottom left, which takes v1 because v runs downward.
    const Vec2 uvs[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    ctx.list->Quad(corners, uvs, page, c, ctx.clipped, ctx.clip, blend);
}
}  // namespace

void Image::Draw(DrawContext& ctx) {
    Color c = Tinted(ctx);
    if (c.a <= 0.002f) return;
    auto& images = *ctx.world->GetPorts().images;
    ImageRegion region = greyscale || ctx.greyscale ? images.Grey(sprite) : images.Image(sprite);
    if (!region.found) region = images.Image("");  // a missing picture shows as a plain colour
    Rect r = Owner().LocalRect();
    // Also keeps the division by r.h below from meeting zero.
    if (r.w <= 0 || r.h <= 0) return;
    float du = region.u1 - region.u0, dv = region.v1 - region.v0;
    // Captures r by reference, so mirroring uses the rectangle after the aspect fit below.
    auto emit = [&](Rect part, float u0, float v0, float u1, float v1) {
        EmitQuad(ctx, part, u0, v0, u1, v1, region.page, c, Mirror{flipX, flipY, r});
    };

    if (preserveAspect && region.size.x > 0 && region.size.y > 0) {
        float aspect = region.size.x / region.size.y;
        // A 200x100 rectangle with a square picture keeps its height, narrows to 100 and moves
        // right by 50.
        if (r.w / r.h > aspect) {
            float w = r.h * aspect;
            r.x += (r.w - w) / 2;
            r.w = w;
        } else {
            float h = r.w / aspect;
            r.y += (r.h - h) / 2;
            r.h = h;
        }
    }

    if (type == Type::Sliced && region.size.x > 0) {
        // Nine patches: borders keep their size, the middle stretches.
        float bl = border[0] * borderScale, bb = border[1] * borderScale, br = border[2] * borderScale,
              bt = border[3] * borderScale;
        // Borders too wide for the rectangle shrink together: 40 + 40 in a width of 60 gives a
        // factor of 0.75, so 30 each and an empty middle, which the loop skips.
        float sx = std::min(1.f, r.w / std::max(1e-3f, bl + br)),
              sy = std::min(1.f, r.h / std::max(1e-3f, bb + bt));
        bl *= sx, br *= sx, bb *= sy, bt *= sy;
        const float xs[4] = {r.x, r.x + bl, r.x + r.w - br, r.x + r.w};
        const float ys[4] = {r.y, r.y + bb, r.y + r.h - bt, r.y + r.h};
        // Texture cuts use the source borders without borderScale or the shrink, so a narrower
        // border squeezes its picture and does not crop it.
        const float us[4] = {region.u0, region.u0 + du * border[0] / region.size.x,
                             region.u1 - du * border[2] / region.size.x, region.u1};
        // v runs downward: the bottom of the picture is v1.
        const float vs[4] = {region.v1, region.v1 - dv * border[1] / region.size.y,
                             region.v0 + dv * border[3] / region.size.y, region.v0};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                Rect cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
                if (cell.w <= 0 || cell.h <= 0) continue;
                emit(cell, us[i], vs[j + 1], us[i + 1], vs[j]);
            }
        return;
    }

    if (type == Type::Filled) {
        float amount = Clamp01(fillAmount);
        if (amount <= 0) return;
        if (fill == Fill::Horizontal) {
            // The texture is cut by the same fraction as the rectangle, so the picture is
            // revealed, not squeezed; flipX makes it grow from the right.
            emit({r.x, r.y, r.w * amount, r.h}, region.u0, region.v0, region.u0 + du * amount, region.v1);
            return;
        }
        if (fill == Fill::Vertical) {
            emit({r.x, r.y, r.w, r.h * amount}, region.u0, region.v1 - dv * amount, region.u1, region.v1);
            return;
        }
        // Radial: a fan of triangles clockwise from the top.
        const int segments = std::max(2, static_cast<int>(std::ceil(64 * amount)));
        std::vector<Vertex> verts;
        std::vector<std::uint32_t> idx;
        auto pack = c.Packed();
        auto add = [&](float fx, float fy) {
            // Only positions are mirrored, not texture coordinates, so a single flip also makes
            // the sweep run counter-clockwise.
            const float px = flipX ? 1 - fx : fx, py = flipY ? 1 - fy : fy;
            Vec2 p = ctx.matrix.Apply({r.x + r.w * px, r.y + r.h * py});
            verts.push_back({p.x, p.y, region.u0 + du * fx, region.v1 - dv * fy, pack});
        };
        add(0.5f, 0.5f);
        for (int i = 0; i <= segments; ++i) {
            float angle = 2 * 3.14159265f * amount * static_cast<float>(i) / segments;
            // A point on the rectangle's edge in this direction.
            float dx = std::sin(angle), dy = std::cos(angle);
            // Scales the longer component to 0.5: at 45 degrees both are 0.707, k is 0.707 and the
            // point lands on the corner.
            float k = 0.5f / std::max(std::abs(dx), std::abs(dy));
            add(0.5f + dx * k, 0.5f + dy * k);
            if (i > 0) {
                auto n = static_cast<std::uint32_t>(verts.size());
                // Vertex 0 is the centre; each triangle joins it to the last two edge points.
                idx.insert(idx.end(), {0u, n - 2, n - 1});
            }
        }
        ctx.list->Triangles(verts, idx, region.page, ctx.clipped, ctx.clip);
        return;
    }

    // A whole opaque picture at full alpha hides what is under it: no need to blend it in.
    const Blend blend = region.opaque && c.Packed() >> 24 == 0xFF ? Blend::None : Blend::Alpha;
    EmitQuad(ctx, r, region.u0, region.v0, region.u1, region.v1, region.page, c, Mirror{flipX, flipY, r},
             blend);
}

}  // namespace engine
