/*
 * Appends quads and triangles to one shared vertex array and index array, and groups the indices
 * into batches by page, blend and clip. Each shape first gets a batch from BatchFor, then appends
 * its vertices and rebased indices, then grows that batch's index count. The order matters: a new
 * batch takes the current size of the index array as its start, so it must be opened before its
 * indices are added.
 */
#include "engine/draw.h"

namespace engine {

// Only the last batch can be joined, since adding to an earlier one would draw the shape beneath
// those that came in between. The rectangle is compared only when clipping is on. The returned
// reference holds until the next batch is pushed.
DrawBatch& DrawList::BatchFor(int page, Blend blend, bool clipped, Rect clip) {
    if (!batches.empty()) {
        auto& last = batches.back();
        if (last.page == page && last.blend == blend && last.clipped == clipped &&
            (!clipped || last.clip == clip))
            return last;
    }
    DrawBatch batch;
    batch.page = page;
    batch.blend = blend;
    batch.clipped = clipped;
    batch.clip = clip;
    batch.firstIndex = static_cast<std::uint32_t>(indices.size());
    batches.push_back(batch);
    return batches.back();
}

void DrawList::Quad(const Vec2 corners[4], const ImageRegion& region, Color color, bool clipped, Rect clip) {
    // Picture rows run downward in the page while world y runs upward.
    const Vec2 uvs[4] = {
        {region.u0, region.v1}, {region.u1, region.v1}, {region.u1, region.v0}, {region.u0, region.v0}};
    Quad(corners, uvs, region.page, color, clipped, clip);
}

void DrawList::Quad(const Vec2 corners[4], const Vec2 uvs[4], int page, Color color, bool clipped, Rect clip,
                    Blend blend) {
    auto& batch = BatchFor(page, blend, clipped, clip);
    auto base = static_cast<std::uint32_t>(vertices.size());
    std::uint32_t packed = color.Packed();
    for (int i = 0; i < 4; ++i) vertices.push_back({corners[i].x, corners[i].y, uvs[i].x, uvs[i].y, packed});
    // With 8 vertices already stored, the quad adds 8, 9, 10 and 8, 10, 11: two triangles sharing
    // a diagonal.
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
    batch.indexCount += 6;
}

void DrawList::Triangles(const std::vector<Vertex>& verts, const std::vector<std::uint32_t>& idx, int page,
                         bool clipped, Rect clip) {
    auto& batch = BatchFor(page, Blend::Alpha, clipped, clip);
    auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), verts.begin(), verts.end());
    for (auto i : idx) indices.push_back(base + i);
    batch.indexCount += static_cast<std::uint32_t>(idx.size());
}

}  // namespace engine
