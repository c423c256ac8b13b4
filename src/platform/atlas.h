#pragma once
// Pictures and glyphs packed into a few large pages, so a frame draws in a handful of batches.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/ports.h"

namespace platform {

// A page's pixels, all zero at first. The zeroes come from the system untouched, so only the rows that
// pictures are copied into take memory: a page that the first screen fills a quarter of costs a quarter.
class PageBytes {
  public:
    explicit PageBytes(std::size_t size)
        : size_(size), bytes_(static_cast<std::uint8_t*>(std::calloc(size, 1))) {
        if (!bytes_) throw std::bad_alloc();
    }
    std::uint8_t& operator[](std::size_t i) { return bytes_.get()[i]; }
    const std::uint8_t& operator[](std::size_t i) const { return bytes_.get()[i]; }
    std::uint8_t* data() { return bytes_.get(); }
    const std::uint8_t* data() const { return bytes_.get(); }
    std::size_t size() const { return size_; }

  private:
    struct Free {
        void operator()(std::uint8_t* p) const { std::free(p); }
    };
    std::size_t size_;
    std::unique_ptr<std::uint8_t, Free> bytes_;
};

class Atlas {
  public:
    static constexpr int kPageSize = 2048;

    struct Page {
        PageBytes rgba{static_cast<std::size_t>(kPageSize) * kPageSize * 4};
        int shelfY = 0, shelfHeight = 0, cursorX = 0;
        bool dirty = true;
        int version = 0;
        // The area changed since the renderer last copied the page (x0 >= x1: none).
        int dirtyX0 = 0, dirtyY0 = 0, dirtyX1 = kPageSize, dirtyY1 = kPageSize;
        void MarkDirty(int x0, int y0, int x1, int y1);
    };

    // Copies an RGBA picture in and returns where it went; pictures larger than a page are scaled to fit.
    engine::ImageRegion Add(int width, int height, const std::uint8_t* rgba, int pitch);
    // Writes a picture of the region's own size over it, in place: pictures redrawn at run time (a
    // companion at a dozen frames a second) keep their room instead of taking new room each time.
    void Replace(const engine::ImageRegion& region, const std::uint8_t* rgba, int pitch);
    const std::vector<Page>& Pages() const { return pages_; }
    std::vector<Page>& Pages() { return pages_; }

  private:
    std::vector<Page> pages_;
};

}  // namespace platform
