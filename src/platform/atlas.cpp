#include "platform/atlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include <sys/mman.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::size_t kRowBytes = static_cast<std::size_t>(Atlas::kPageSize) * 4;

std::uint8_t* At(Atlas::Page& page, int x, int y) {
    return &page.rgba[static_cast<std::size_t>(y) * kRowBytes + static_cast<std::size_t>(x) * 4];
}

// Repeats the edge pixels of a w × h picture into one pixel of padding around it; the padding beyond that
// is never sampled. pixels is the picture's top-left pixel, pitch in bytes.
void PadEdges(std::uint8_t* pixels, int pitch, int w, int h) {
    if (w <= 0 || h <= 0) return;
    for (int row = 0; row < h; ++row) {
        std::uint8_t* r = pixels + static_cast<std::ptrdiff_t>(row) * pitch;
        std::memcpy(r - 4, r, 4);
        std::memcpy(r + static_cast<std::ptrdiff_t>(w) * 4, r + static_cast<std::ptrdiff_t>(w - 1) * 4, 4);
    }
    const std::size_t span = static_cast<std::size_t>(w + 2) * 4;
    std::memcpy(pixels - pitch - 4, pixels - 4, span);
    std::memcpy(pixels + static_cast<std::ptrdiff_t>(h) * pitch - 4,
                pixels + static_cast<std::ptrdiff_t>(h - 1) * pitch - 4, span);
}

// Copies rows into a room, scaled to its size by nearest sampling when a picture had to shrink.
void CopyIn(const Atlas::Room& room, int width, int height, const std::uint8_t* rgba, int pitch) {
    const int w = room.width, h = room.height;
    for (int row = 0; row < h; ++row) {
        int srcRow = height == h ? row : row * height / h;
        auto* dst = Atlas::Row(room, row);
        const auto* src = rgba + static_cast<std::size_t>(srcRow) * pitch;
        if (width == w) {
            std::memcpy(dst, src, static_cast<std::size_t>(w) * 4);
        } else {
            for (int col = 0; col < w; ++col) std::memcpy(dst + col * 4, src + (col * width / w) * 4, 4);
        }
    }
}

// Whether every pixel of a large picture is fully opaque. Only pictures of a background's size are looked
// at: drawing without blending pays off over a large area, and a small picture gains nothing from it.
bool Opaque(const Atlas::Room& room) {
    constexpr int kLargeSide = 256;
    if (room.width < kLargeSide || room.height < kLargeSide) return false;
    for (int row = 0; row < room.height; ++row) {
        const std::uint8_t* r = Atlas::Row(room, row);
        for (int col = 0; col < room.width; ++col)
            if (r[col * 4 + 3] != 0xFF) return false;
    }
    return true;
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

void PageBytes::Discard() {
    const auto pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<std::uintptr_t>(bytes_.get());
    const std::uintptr_t first = (begin + pageSize - 1) / pageSize * pageSize;
    const std::uintptr_t last = (begin + size_) / pageSize * pageSize;
    // Only whole pages inside the block go; the few bytes at its ends are zeroed by hand.
    if (last <= first) {
        std::memset(bytes_.get(), 0, size_);
        return;
    }
    std::memset(bytes_.get(), 0, first - begin);
    std::memset(reinterpret_cast<std::uint8_t*>(last), 0, begin + size_ - last);
    madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

void Unmap::operator()(std::uint8_t* p) const {
    munmap(p, size);
}

void Atlas::Prepare(Room& room) {
    if (!sink_) {
        room.pixels = At(pages_[room.page], room.x, room.y);
        room.pitch = static_cast<int>(kRowBytes);
        return;
    }
    // Mapped and unmapped whole, so that a large picture's buffer goes back to the system at once.
    staging_.reset();
    const std::size_t pitch = static_cast<std::size_t>(room.width + 2) * 4;
    const std::size_t size = pitch * static_cast<std::size_t>(room.height + 2);
    void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    staging_ = std::unique_ptr<std::uint8_t, Unmap>(static_cast<std::uint8_t*>(p), Unmap{size});
    room.pitch = static_cast<int>(pitch);
    room.pixels = staging_.get() + pitch + 4;
}

void Atlas::Replace(const engine::ImageRegion& region, const std::uint8_t* rgba, int pitch) {
    if (region.page < 0 || region.page >= static_cast<int>(pages_.size())) return;
    Room room{region.page, PixelsOf(region.u0), PixelsOf(region.v0), PixelsOf(region.u1 - region.u0),
              PixelsOf(region.v1 - region.v0)};
    Prepare(room);
    CopyIn(room, static_cast<int>(region.size.x), static_cast<int>(region.size.y), rgba, pitch);
    Commit(room);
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
    Prepare(room);
    return room;
}

engine::ImageRegion Atlas::Commit(const Room& room) {
    PadEdges(room.pixels, room.pitch, room.width, room.height);
    const bool opaque = Opaque(room);
    auto& page = pages_[room.page];
    page.dirty = true;
    ++page.version;
    if (room.pitch != static_cast<int>(kRowBytes) && sink_) {
        sink_->Copy(room.page, room.x - 1, room.y - 1, room.width + 2, room.height + 2,
                    room.pixels - room.pitch - 4, room.pitch);
        staging_.reset();
    } else {
        page.MarkDirty(room.x - 1, room.y - 1, room.x + room.width + 1, room.y + room.height + 1);
    }
    engine::ImageRegion r;
    r.page = room.page;
    r.u0 = static_cast<float>(room.x) / kPageSize;
    r.v0 = static_cast<float>(room.y) / kPageSize;
    r.u1 = static_cast<float>(room.x + room.width) / kPageSize;
    r.v1 = static_cast<float>(room.y + room.height) / kPageSize;
    r.size = {static_cast<float>(room.width), static_cast<float>(room.height)};
    r.found = true;
    r.opaque = opaque;
    return r;
}

engine::ImageRegion Atlas::Add(int width, int height, const std::uint8_t* rgba, int pitch) {
    Room room = Reserve(width, height);
    CopyIn(room, width, height, rgba, pitch);
    engine::ImageRegion r = Commit(room);
    // The picture's own size, even when it was scaled down to fit.
    r.size = {static_cast<float>(width), static_cast<float>(height)};
    return r;
}

}  // namespace platform
