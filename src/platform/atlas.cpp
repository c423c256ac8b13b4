#include "platform/atlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

constexpr std::size_t kRowBytes = static_cast<std::size_t>(Atlas::kPageSize) * 4;

std::uint8_t* At(Atlas::Page& page, int x, int y) {
    return &page.rgba[static_cast<std::size_t>(y) * kRowBytes + static_cast<std::size_t>(x) * 4];
}

// Repeats the edge pixels of the picture at (x, y) into one pixel of padding around it; the padding
// beyond that is never sampled.
void PadEdges(Atlas::Page& page, int x, int y, int w, int h) {
    for (int row = 0; row < h; ++row) {
        std::memcpy(At(page, x - 1, y + row), At(page, x, y + row), 4);
        std::memcpy(At(page, x + w, y + row), At(page, x + w - 1, y + row), 4);
    }
    const std::size_t span = static_cast<std::size_t>(w + 2) * 4;
    std::memcpy(At(page, x - 1, y - 1), At(page, x - 1, y), span);
    std::memcpy(At(page, x - 1, y + h), At(page, x - 1, y + h - 1), span);
}

void Finish(Atlas::Page& page, int x, int y, int w, int h) {
    PadEdges(page, x, y, w, h);
    page.dirty = true;
    ++page.version;
    page.MarkDirty(x - 1, y - 1, x + w + 1, y + h + 1);
}

// Copies rows into the page at (x, y), scaled to w × h by nearest sampling when a picture had to shrink.
void CopyIn(Atlas::Page& page, int x, int y, int w, int h, int width, int height, const std::uint8_t* rgba,
            int pitch) {
    for (int row = 0; row < h; ++row) {
        int srcRow = height == h ? row : row * height / h;
        auto* dst = At(page, x, y + row);
        const auto* src = rgba + static_cast<std::size_t>(srcRow) * pitch;
        if (width == w) {
            std::memcpy(dst, src, static_cast<std::size_t>(w) * 4);
        } else {
            for (int col = 0; col < w; ++col) std::memcpy(dst + col * 4, src + (col * width / w) * 4, 4);
        }
    }
}

int PixelsOf(float uv) {
    return static_cast<int>(std::lround(uv * Atlas::kPageSize));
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
    int x = PixelsOf(region.u0), y = PixelsOf(region.v0);
    int w = PixelsOf(region.u1 - region.u0), h = PixelsOf(region.v1 - region.v0);
    auto& page = pages_[region.page];
    CopyIn(page, x, y, w, h, static_cast<int>(region.size.x), static_cast<int>(region.size.y), rgba, pitch);
    Finish(page, x, y, w, h);
}

Atlas::Room Atlas::Reserve(int width, int height) {
    int w = std::clamp(width, 0, kMaxSide), h = std::clamp(height, 0, kMaxSide);
    Page* page = pages_.empty() ? nullptr : &pages_.back();
    auto fits = [&](Page& p) {
        if (p.cursorX + w + kPad * 2 > kPageSize) {
            p.shelfY += p.shelfHeight;
            p.shelfHeight = 0;
            p.cursorX = 0;
        }
        return p.shelfY + h + kPad * 2 <= kPageSize;
    };
    if (!page || !fits(*page)) {
        pages_.emplace_back();
        page = &pages_.back();
    }
    Room room{static_cast<int>(pages_.size()) - 1, page->cursorX + kPad, page->shelfY + kPad, w, h};
    page->cursorX += w + kPad * 2;
    page->shelfHeight = std::max(page->shelfHeight, h + kPad * 2);
    return room;
}

std::uint8_t* Atlas::Row(const Room& room, int row) {
    return At(pages_[room.page], room.x, room.y + row);
}

engine::ImageRegion Atlas::Commit(const Room& room) {
    Finish(pages_[room.page], room.x, room.y, room.width, room.height);
    engine::ImageRegion r;
    r.page = room.page;
    r.u0 = static_cast<float>(room.x) / kPageSize;
    r.v0 = static_cast<float>(room.y) / kPageSize;
    r.u1 = static_cast<float>(room.x + room.width) / kPageSize;
    r.v1 = static_cast<float>(room.y + room.height) / kPageSize;
    r.size = {static_cast<float>(room.width), static_cast<float>(room.height)};
    r.found = true;
    return r;
}

engine::ImageRegion Atlas::Add(int width, int height, const std::uint8_t* rgba, int pitch) {
    Room room = Reserve(width, height);
    CopyIn(pages_[room.page], room.x, room.y, room.width, room.height, width, height, rgba, pitch);
    engine::ImageRegion r = Commit(room);
    // The picture's own size, even when it was scaled down to fit.
    r.size = {static_cast<float>(width), static_cast<float>(height)};
    return r;
}

}  // namespace platform
