#pragma once
// A frame as a flat list of textured triangles, batched by atlas page and clip rectangle.

#include <cstdint>
#include <vector>

#include "engine/geometry.h"
#include "engine/object.h"
#include "engine/ports.h"

namespace engine {

class SceneObject;
class World;

struct Vertex {
    float x, y, u, v;
    std::uint32_t color;  // 0xAABBGGRR
};

// How a batch's pixels meet what lies under them: mixed by their alpha, or written over it.
enum class Blend : std::uint8_t { Alpha, None };

struct DrawBatch {
    int page = -1;  // -1: untextured
    Blend blend = Blend::Alpha;
    bool clipped = false;
    Rect clip{};
    std::uint32_t firstIndex = 0, indexCount = 0;
};

struct DrawList {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<DrawBatch> batches;
    void Clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
    }
    // A quad from four corners (counter-clockwise from the lower left) with uvs from the region.
    void Quad(const Vec2 corners[4], const ImageRegion& region, Color color, bool clipped, Rect clip);
    // A quad with explicit uvs per corner; Blend::None only for an opaque picture at full alpha.
    void Quad(const Vec2 corners[4], const Vec2 uvs[4], int page, Color color, bool clipped, Rect clip,
              Blend blend = Blend::Alpha);
    // Arbitrary triangles sharing one page.
    void Triangles(const std::vector<Vertex>& verts, const std::vector<std::uint32_t>& idx, int page,
                   bool clipped, Rect clip);
    std::size_t DrawCalls() const { return batches.size(); }

  private:
    DrawBatch& BatchFor(int page, Blend blend, bool clipped, Rect clip);
};

// A place in the tree where the pointer can land, gathered in drawing order.
struct HitTarget {
    Ref<SceneObject> object;
    Affine inverse;  // world to local
    Rect local;
    bool clipped = false;
    Rect clip{};
};

// The state handed down while a subtree is drawn.
struct DrawContext {
    World* world;
    DrawList* list;  // null: gather hit targets only
    std::vector<HitTarget>* hits;
    Affine matrix;
    float alpha = 1;
    bool clipped = false;
    Rect clip{};
    bool raycasts = true;  // false under a group that lets the pointer through
    bool greyscale = false;
};

}  // namespace engine
