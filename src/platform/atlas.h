#pragma once
// Pictures and glyphs packed into a few large pages, so a frame draws in a handful of batches.

#include <cstddef>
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
    // Hands the memory back to the system; the bytes read as zero after. For a page whose pictures are
    // kept elsewhere from now on (in the renderer's copy) and never read here again.
    void Discard();

  private:
    struct Free {
        void operator()(std::uint8_t* p) const { std::free(p); }
    };
    std::size_t size_;
    std::unique_ptr<std::uint8_t, Free> bytes_;
};

// Hands a mapped buffer back to the system.
struct Unmap {
    std::size_t size;
    void operator()(std::uint8_t* p) const;
};

class Atlas {
  public:
    static constexpr int kPageSize = 2048;
    // Each picture keeps this many pixels of its own edge around it, so filtering never samples a neighbour.
    static constexpr int kPad = 2;
    // The largest side a picture keeps; larger ones are scaled to fit a page.
    static constexpr int kMaxSide = kPageSize - 2 * kPad;

    struct Page {
        PageBytes rgba{static_cast<std::size_t>(kPageSize) * kPageSize * 4};
        int shelfY = 0, shelfHeight = 0, cursorX = 0;
        bool dirty = true;
        int version = 0;
        // The area changed since the renderer last copied the page (x0 >= x1: none). Only what pictures
        // fill is ever copied, so the renderer's copy of a page costs no more memory than the page.
        int dirtyX0 = kPageSize, dirtyY0 = kPageSize, dirtyX1 = 0, dirtyY1 = 0;
        void MarkDirty(int x0, int y0, int x1, int y1);
    };

    // A renderer that copies each picture as soon as it is in. While one is set, a picture passes through
    // a buffer of its own size on the way and the page's pixels are never written: the picture is then kept
    // once, in the renderer's copy, instead of twice.
    class Sink {
      public:
        virtual ~Sink() = default;
        // The area of the page at (x, y); rgba is its top-left pixel, pitch in bytes.
        virtual void Copy(int page, int x, int y, int width, int height, const std::uint8_t* rgba,
                          int pitch) = 0;
    };
    void SetSink(Sink* sink) { sink_ = sink; }

    // Where a picture written in place goes: Reserve the room, write its RGBA rows at Row(), then Commit.
    // A picture decoded straight into its room takes no other memory on the way.
    struct Room {
        int page = -1, x = 0, y = 0, width = 0, height = 0;
        std::uint8_t* pixels = nullptr;  // the picture's top-left pixel
        int pitch = 0;                   // bytes from one row to the next
    };
    // Sides beyond kMaxSide are cut to it.
    Room Reserve(int width, int height);
    static std::uint8_t* Row(const Room& room, int row) {
        return room.pixels + static_cast<std::ptrdiff_t>(row) * room.pitch;
    }
    // Repeats the edges into the padding, hands the room to the renderer and says where it is.
    engine::ImageRegion Commit(const Room& room);

    // Copies an RGBA picture in and returns where it went; pictures larger than a page are scaled to fit.
    engine::ImageRegion Add(int width, int height, const std::uint8_t* rgba, int pitch);
    // Writes a picture of the region's own size over it, in place: pictures redrawn at run time (a
    // companion at a dozen frames a second) keep their room instead of taking new room each time.
    void Replace(const engine::ImageRegion& region, const std::uint8_t* rgba, int pitch);
    const std::vector<Page>& Pages() const { return pages_; }
    std::vector<Page>& Pages() { return pages_; }

  private:
    // Points the room at the page, or at a buffer of its own while a sink takes the pictures.
    void Prepare(Room& room);
    std::vector<Page> pages_;
    Sink* sink_ = nullptr;
    // The buffer a picture passes through on its way to the sink; handed back once it is copied.
    std::unique_ptr<std::uint8_t, Unmap> staging_{nullptr, Unmap{0}};
};

}  // namespace platform
