#pragma once
// Pictures and glyphs packed into a few large pages, so a frame draws in a handful of batches.

#include <cstdint>
#include <vector>

#include "engine/ports.h"

namespace platform {

class Atlas {
  public:
    static constexpr int kPageSize = 2048;

    struct Page {
        std::vector<std::uint8_t> rgba;  // kPageSize × kPageSize × 4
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
