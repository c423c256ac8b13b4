/*
 * Draws a list on the CPU in two steps. Rasterize maps every vertex from layout units to canvas
 * pixels and works out each batch's clip box; Triangle then fills the pixels whose centres it
 * owns, taking texels from Sample and blending over what is there. Batches are drawn in list
 * order, so later ones lie on top. Triangle does not check canvas bounds, so the box it is given
 * must lie inside the canvas.
 */
#include "platform/raster.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// A vertex in canvas pixels, y downward, with its colour as 0 to 1 channels.
struct V {
    float x, y, u, v, r, g, b, a;
};

inline void Sample(const Atlas::Page& page, float u, float v, float out[4]) {
    const int n = Atlas::kPageSize;
    // Texel centres lie at half positions. At u * n = 3.25, fx is 2.75, so texel 2 weighs a
    // quarter and texel 3 three quarters.
    float fx = u * n - 0.5f, fy = v * n - 0.5f;
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float tx = fx - x0, ty = fy - y0;
    auto at = [&](int x, int y, int c) {
        // At the page's border the edge texel is repeated: u = 0 gives x0 = -1, which reads texel
        // 0.
        x = std::clamp(x, 0, n - 1);
        y = std::clamp(y, 0, n - 1);
        return page.rgba[(static_cast<std::size_t>(y) * n + x) * 4 + c] / 255.f;
    };
    for (int c = 0; c < 4; ++c) {
        float top = at(x0, y0, c) * (1 - tx) + at(x0 + 1, y0, c) * tx;
        float bottom = at(x0, y0 + 1, c) * (1 - tx) + at(x0 + 1, y0 + 1, c) * tx;
        out[c] = top * (1 - ty) + bottom * ty;
    }
}

void Triangle(const V& a, const V& b, const V& c, const Atlas::Page* page, Canvas32& canvas, int cx0, int cy0,
              int cx1, int cy1) {
    // Twice the signed area; the sign tells the winding, and both windings are drawn. A near-zero
    // area is skipped, as it divides the weights below.
    float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (std::abs(area) < 1e-6f) return;
    int minX = std::max(cx0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    // The clip box excludes cx1 and cy1, while these loops include their last pixel.
    int maxX = std::min(cx1 - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
    int minY = std::max(cy0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    int maxY = std::min(cy1 - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
    // A pixel centre on an edge belongs to one triangle only: the two triangles of a quad share their
    // diagonal, and a see-through quad drawn twice along it shows a dark seam. The edges run the same way
    // round for either winding; a centre on an edge counts when the edge runs down (or left, when flat), so
    // of two triangles meeting at an edge, which run it opposite ways, exactly one takes it.
    const double sign = area > 0 ? 1 : -1;
    auto owns = [sign](const V& from, const V& to, double e) {
        constexpr double kOnEdge = 1e-7;
        if (e * sign > kOnEdge) return true;
        if (e * sign < -kOnEdge) return false;
        double dx = (to.x - from.x) * sign, dy = (to.y - from.y) * sign;
        return dy > 0 || (dy == 0 && dx < 0);
    };
    // Twice the signed area of p, q and the pixel centre. The three values add up to `area`, so
    // each one divided by it is the weight of the corner opposite that edge, whatever the winding.
    auto edge = [](const V& p, const V& q, double px, double py) {
        return (double(p.x) - px) * (double(q.y) - py) - (double(p.y) - py) * (double(q.x) - px);
    };
    for (int y = minY; y <= maxY; ++y) {
        float py = y + 0.5f;
        for (int x = minX; x <= maxX; ++x) {
            float px = x + 0.5f;
            const double e0 = edge(b, c, px, py), e1 = edge(c, a, px, py), e2 = edge(a, b, px, py);
            if (!owns(b, c, e0) || !owns(c, a, e1) || !owns(a, b, e2)) continue;
            float w0 = static_cast<float>(e0 / area);
            float w1 = static_cast<float>(e1 / area);
            // Taken as the remainder so that the weights add up to one.
            float w2 = 1 - w0 - w1;
            float col[4] = {a.r * w0 + b.r * w1 + c.r * w2, a.g * w0 + b.g * w1 + c.g * w2,
                            a.b * w0 + b.b * w1 + c.b * w2, a.a * w0 + b.a * w1 + c.a * w2};
            if (page) {
                float tex[4];
                Sample(*page, a.u * w0 + b.u * w1 + c.u * w2, a.v * w0 + b.v * w1 + c.v * w2, tex);
                for (int k = 0; k < 4; ++k) col[k] *= tex[k];
            }
            if (col[3] <= 0.001f) continue;
            std::uint32_t& dst = canvas.pixels[static_cast<std::size_t>(y) * canvas.width + x];
            float dr = ((dst >> 16) & 0xFF) / 255.f, dg = ((dst >> 8) & 0xFF) / 255.f,
                  db = (dst & 0xFF) / 255.f;
            float alpha = std::min(1.f, col[3]);
            // Colours are not premultiplied, and the canvas counts as opaque: white at alpha 0.5
            // over black gives 128, and the result's alpha is always 0xFF.
            auto mix = [&](float s, float d) {
                return static_cast<std::uint32_t>(
                    std::lround(std::clamp(s * alpha + d * (1 - alpha), 0.f, 1.f) * 255));
            };
            dst = 0xFF000000u | (mix(col[0], dr) << 16) | (mix(col[1], dg) << 8) | mix(col[2], db);
        }
    }
}

}  // namespace

void Rasterize(const engine::DrawList& list, engine::Vec2 layout, const Atlas& atlas, Canvas32& canvas) {
    // Also the colour of the letterbox bars, as every batch is clipped to the layout's area.
    canvas.pixels.assign(static_cast<std::size_t>(canvas.width) * canvas.height, 0xFF1A120Cu);
    // The smaller ratio fits both ways: an 800x600 layout in 1920x1080 gets 1.8, 1440 pixels wide
    // with bars of 240. The floor of 1 avoids dividing by zero for an empty layout.
    float scale = std::min(canvas.width / std::max(1.f, layout.x), canvas.height / std::max(1.f, layout.y));
    float ox = (canvas.width - layout.x * scale) / 2, oy = (canvas.height - layout.y * scale) / 2;
    std::vector<V> verts(list.vertices.size());
    for (std::size_t i = 0; i < verts.size(); ++i) {
        const auto& s = list.vertices[i];
        // The layout's y runs upward and the canvas's downward, hence the flip. The colour's low
        // byte is red and its high byte alpha.
        verts[i] = {ox + s.x * scale,
                    oy + (layout.y - s.y) * scale,
                    s.u,
                    s.v,
                    (s.color & 0xFF) / 255.f,
                    ((s.color >> 8) & 0xFF) / 255.f,
                    ((s.color >> 16) & 0xFF) / 255.f,
                    (s.color >> 24) / 255.f};
    }
    const auto& pages = atlas.Pages();
    for (const auto& batch : list.batches) {
        int x0 = static_cast<int>(ox), y0 = static_cast<int>(oy);
        int x1 = static_cast<int>(std::ceil(ox + layout.x * scale)),
            y1 = static_cast<int>(std::ceil(oy + layout.y * scale));
        if (batch.clipped) {
            x0 = std::max(x0, static_cast<int>(std::floor(ox + batch.clip.x * scale)));
            x1 = std::min(x1, static_cast<int>(std::ceil(ox + (batch.clip.x + batch.clip.w) * scale)));
            // The flip makes the clip's upper edge the smaller row: at scale 1 in a layout 600
            // high, y = 100 and h = 200 cover rows 300 to 500.
            y0 = std::max(
                y0, static_cast<int>(std::floor(oy + (layout.y - batch.clip.y - batch.clip.h) * scale)));
            y1 = std::min(y1, static_cast<int>(std::ceil(oy + (layout.y - batch.clip.y) * scale)));
        }
        // Keeps Triangle's pixel index within the canvas, whatever the clip says.
        x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, canvas.width),
        y1 = std::min(y1, canvas.height);
        // A batch whose page is not in the atlas is drawn in its vertex colours alone.
        const Atlas::Page* page =
            batch.page >= 0 && batch.page < static_cast<int>(pages.size()) ? &pages[batch.page] : nullptr;
        // Indices left over after the last full triangle are ignored.
        for (std::uint32_t i = 0; i + 2 < batch.indexCount; i += 3) {
            const auto* idx = &list.indices[batch.firstIndex + i];
            Triangle(verts[idx[0]], verts[idx[1]], verts[idx[2]], page, canvas, x0, y0, x1, y1);
        }
    }
}

}  // namespace platform
