#include "platform/atlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

// Copies rows into the page at (x, y) and repeats the edge pixels into the padding around them, so that
// filtering never samples a neighbour.
void Blit(Atlas::Page& page, int x, int y, int w, int h, int width, int height, const std::uint8_t* rgba,
          int pitch) {
    constexpr int kSize = Atlas::kPageSize;
    for (int row = 0; row < h; ++row) {
        // Nearest sampling when a picture had to shrink to fit a page.
        int srcRow = height == h ? row : row * height / h;
        auto* dst = &page.rgba[(static_cast<std::size_t>(y + row) * kSize + x) * 4];
        const auto* src = rgba + static_cast<std::size_t>(srcRow) * pitch;
        if (width == w) {
            std::memcpy(dst, src, static_cast<std::size_t>(w) * 4);
        } else {
            for (int col = 0; col < w; ++col) std::memcpy(dst + col * 4, src + (col * width / w) * 4, 4);
        }
    }
    for (int row = -1; row <= h; ++row) {
        int sy = std::clamp(row, 0, h - 1);
        for (int col = -1; col <= w; ++col) {
            if (row >= 0 && row < h && col >= 0 && col < w) continue;
            int sx = std::clamp(col, 0, w - 1);
            std::memcpy(&page.rgba[(static_cast<std::size_t>(y + row) * kSize + x + col) * 4],
                        &page.rgba[(static_cast<std::size_t>(y + sy) * kSize + x + sx) * 4], 4);
        }
    }
    page.dirty = true;
    ++page.version;
    page.MarkDirty(x - 1, y - 1, x + w + 1, y + h + 1);
}

}  // namespace

void Atlas::Page::MarkDirty(int x0, int y0, int x1, int y1) {
    if (dirtyX0 >= dirtyX1 || dirtyY0 >= dirtyY1) {
        dirtyX0 = x0, dirtyY0 = y0, dirtyX1 = x1, dirtyY1 = y1;
        return;
    }
    dirtyX0 = std::min(dirtyX0, x0), dirtyY0 = std::min(dirtyY0, y0);
    dirtyX1 = std::max(dirtyX1, x1), dirtyY1 = std::max(dirtyY1, y1);
}

void Atlas::Replace(const engine::ImageRegion& region, const std::uint8_t* rgba, int pitch) {
    if (region.page < 0 || region.page >= static_cast<int>(pages_.size())) return;
    int x = static_cast<int>(std::lround(region.u0 * kPageSize)),
        y = static_cast<int>(std::lround(region.v0 * kPageSize));
    int w = static_cast<int>(std::lround((region.u1 - region.u0) * kPageSize));
    int h = static_cast<int>(std::lround((region.v1 - region.v0) * kPageSize));
    Blit(pages_[region.page], x, y, w, h, static_cast<int>(region.size.x), static_cast<int>(region.size.y),
         rgba, pitch);
}

engine::ImageRegion Atlas::Add(int width, int height, const std::uint8_t* rgba, int pitch) {
    const int pad = 2;
    int w = std::min(width, kPageSize - 2 * pad), h = std::min(height, kPageSize - 2 * pad);
    Page* page = pages_.empty() ? nullptr : &pages_.back();
    auto fits = [&](Page& p) {
        if (p.cursorX + w + pad * 2 > kPageSize) {
            p.shelfY += p.shelfHeight;
            p.shelfHeight = 0;
            p.cursorX = 0;
        }
        return p.shelfY + h + pad * 2 <= kPageSize;
    };
    if (!page || !fits(*page)) {
        pages_.emplace_back();
        page = &pages_.back();
    }
    int x = page->cursorX + pad, y = page->shelfY + pad;
    Blit(*page, x, y, w, h, width, height, rgba, pitch);
    page->cursorX += w + pad * 2;
    page->shelfHeight = std::max(page->shelfHeight, h + pad * 2);
    engine::ImageRegion r;
    r.page = static_cast<int>(pages_.size()) - 1;
    r.u0 = static_cast<float>(x) / kPageSize;
    r.v0 = static_cast<float>(y) / kPageSize;
    r.u1 = static_cast<float>(x + w) / kPageSize;
    r.v1 = static_cast<float>(y + h) / kPageSize;
    r.size = {static_cast<float>(width), static_cast<float>(height)};
    r.found = true;
    return r;
}

}  // namespace platform
