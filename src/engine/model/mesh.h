#pragma once
// Low-poly meshes made from a few numbers: boxes, ellipsoids, cylinders and cones, tori. Every vertex keeps
// its smooth normal and a colour; flat shading takes each triangle's own normal when the mesh is drawn.

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/geometry.h"

namespace engine::model {

struct MeshVertex {
    glm::vec3 position{0};
    glm::vec3 normal{0, 1, 0};
    Color color{};
};

// Triangles, counter-clockwise when seen from outside.
struct Mesh {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;

    std::size_t TriangleCount() const { return indices.size() / 3; }
    // Moves every vertex by the matrix (normals by its inverse transpose) and appends the result.
    void Append(const Mesh& other, const glm::mat4& transform);
    void SetColor(Color color);
};

// A box of the given edge lengths, centred on the origin.
Mesh Box(glm::vec3 size);
// An ellipsoid with these radii: `segments` around the y axis, `rings` from pole to pole.
Mesh Ellipsoid(glm::vec3 radii, int segments, int rings);
// Along y, centred on the origin; a top radius of 0 makes a cone.
Mesh Cylinder(float bottomRadius, float topRadius, float height, int segments);
// A ring in the xz plane around the y axis.
Mesh Torus(float radius, float tube, int segments, int sides);

}  // namespace engine::model
