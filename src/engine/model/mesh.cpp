/*
 * Builds indexed triangle meshes for simple solids: vertices with outward normals are laid down
 * first, then joined by index. The builders pass corners to AddQuad and AddTriangle, which settle
 * the winding from the stored normals, so the vertices must be in place before a triangle refers
 * to them. Round shapes repeat their first column of vertices at the end, so a strip closes
 * without wrapping an index. Vertices start with the default colour; SetColor paints them
 * afterwards, and Append copies a transformed mesh into another.
 */
#include "engine/model/mesh.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

namespace engine::model {

namespace {

constexpr float kPi = 3.14159265358979f;

std::uint32_t AddVertex(Mesh& mesh, glm::vec3 p, glm::vec3 n) {
    // The normal may come in at any length above 0; callers rely on this and pass unscaled
    // directions.
    mesh.vertices.push_back({p, glm::normalize(n), Color{}});
    return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
}

// Adds a triangle, turned so that it faces the way its vertices' normals point: the builders below then
// need not get every winding right by hand.
void AddTriangle(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const auto& va = mesh.vertices[a];
    const auto& vb = mesh.vertices[b];
    const auto& vc = mesh.vertices[c];
    glm::vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
    // The dot product is the square of twice the triangle's area, so the limit is a cross product
    // about 1e-7 long.
    if (glm::dot(face, face) < 1e-14f) return;  // degenerate, at a pole or a cone's tip
    if (glm::dot(face, va.normal + vb.normal + vc.normal) < 0) std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// The corners must run in order round the quad, since it is split along a to c. Where two
// neighbouring corners coincide, one half is dropped and the other still fills the gap.
void AddQuad(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    AddTriangle(mesh, a, b, c);
    AddTriangle(mesh, a, c, d);
}

}  // namespace

// The other mesh must not be this one, because the loop walks its vertices while this list grows.
// The matrix's upper 3x3 must be invertible for the normals.
void Mesh::Append(const Mesh& other, const glm::mat4& transform) {
    auto base = static_cast<std::uint32_t>(vertices.size());
    // Under uneven scale a normal moved like a position would tilt off its surface. Scaling x by 2
    // turns the normal (1, 1, 0) into (0.5, 1, 0) before it is brought back to unit length.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    for (const auto& v : other.vertices) {
        glm::vec4 p = transform * glm::vec4(v.position, 1);
        glm::vec3 n = normalMatrix * v.normal;
        float len = glm::length(n);
        vertices.push_back({glm::vec3(p), len > 0 ? n / len : glm::vec3(0, 1, 0), v.color});
    }
    bool flips = glm::determinant(glm::mat3(transform)) < 0;  // a mirror turns every triangle inside out
    for (std::size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        indices.push_back(base + other.indices[i]);
        indices.push_back(base + other.indices[i + (flips ? 2 : 1)]);
        indices.push_back(base + other.indices[i + (flips ? 1 : 2)]);
    }
}

void Mesh::SetColor(Color color) {
    for (auto& v : vertices) v.color = color;
}

Mesh Box(glm::vec3 size) {
    Mesh mesh;
    glm::vec3 h = size * 0.5f;
    // Each face has its own four corners, so its normal is its own.
    for (int axis = 0; axis < 3; ++axis)
        for (int side = -1; side <= 1; side += 2) {
            glm::vec3 n(0);
            n[axis] = static_cast<float>(side);
            int u = (axis + 1) % 3, v = (axis + 2) % 3;
            std::uint32_t corner[4];
            // The signs walk round the face's edge, as AddQuad needs: (-1, -1), (1, -1), (1, 1),
            // (-1, 1).
            const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
            for (int k = 0; k < 4; ++k) {
                glm::vec3 p(0);
                p[axis] = h[axis] * side;
                p[u] = h[u] * su[k];
                p[v] = h[v] * sv[k];
                corner[k] = AddVertex(mesh, p, n);
            }
            AddQuad(mesh, corner[0], corner[1], corner[2], corner[3]);
        }
    return mesh;
}

Mesh Ellipsoid(glm::vec3 radii, int segments, int rings) {
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    Mesh mesh;
    // A row holds segments + 1 vertices, the last at the same place as the first. With 12
    // segments, ring 1 starts at index 13.
    auto index = [&](int ring, int seg) { return static_cast<std::uint32_t>(ring * (segments + 1) + seg); };
    for (int ring = 0; ring <= rings; ++ring) {
        // Ring 0 is the pole at +y and the last ring the one at -y.
        float theta = kPi * static_cast<float>(ring) / static_cast<float>(rings);
        for (int seg = 0; seg <= segments; ++seg) {
            // Half a step round, so that a facet rather than an edge looks straight ahead.
            float phi = 2 * kPi * (static_cast<float>(seg) + 0.5f) / static_cast<float>(segments);
            glm::vec3 unit(std::sin(theta) * std::sin(phi), std::cos(theta), std::sin(theta) * std::cos(phi));
            glm::vec3 p = unit * radii;
            // Dividing by the radii gives the true surface normal of a stretched sphere, so no
            // radius may be 0. With radii (2, 1, 1) the normals lean away from x, the long axis.
            AddVertex(mesh, p, unit / radii);
        }
    }
    for (int ring = 0; ring < rings; ++ring)
        for (int seg = 0; seg < segments; ++seg)
            AddQuad(mesh, index(ring, seg), index(ring + 1, seg), index(ring + 1, seg + 1),
                    index(ring, seg + 1));
    return mesh;
}

Mesh Cylinder(float bottomRadius, float topRadius, float height, int segments) {
    segments = std::max(3, segments);
    Mesh mesh;
    float y0 = -height / 2, y1 = height / 2;
    // The side's normal leans up as the solid narrows: from radius 1 to 0 over a height of 2 it
    // rises 0.5 for each 1 outwards, at right angles to the side.
    float slope = height > 0 ? (bottomRadius - topRadius) / height : 0;
    std::vector<std::uint32_t> bottom, top;
    for (int seg = 0; seg <= segments; ++seg) {
        float phi = 2 * kPi * (static_cast<float>(seg) + 0.5f) / static_cast<float>(segments);
        glm::vec3 dir(std::sin(phi), 0, std::cos(phi));
        glm::vec3 n(dir.x, slope, dir.z);
        bottom.push_back(AddVertex(mesh, {dir.x * bottomRadius, y0, dir.z * bottomRadius}, n));
        top.push_back(AddVertex(mesh, {dir.x * topRadius, y1, dir.z * topRadius}, n));
    }
    for (int seg = 0; seg < segments; ++seg)
        AddQuad(mesh, bottom[seg], bottom[seg + 1], top[seg + 1], top[seg]);
    // Caps get vertices of their own, because a rim vertex shared with the side would need two
    // normals. A radius of 0 has no cap, as at a cone's tip.
    auto cap = [&](float radius, float y, float ny) {
        if (radius <= 0) return;
        std::uint32_t centre = AddVertex(mesh, {0, y, 0}, {0, ny, 0});
        std::vector<std::uint32_t> rim;
        for (int seg = 0; seg <= segments; ++seg) {
            float phi = 2 * kPi * (static_cast<float>(seg) + 0.5f) / static_cast<float>(segments);
            rim.push_back(AddVertex(mesh, {std::sin(phi) * radius, y, std::cos(phi) * radius}, {0, ny, 0}));
        }
        for (int seg = 0; seg < segments; ++seg) AddTriangle(mesh, centre, rim[seg], rim[seg + 1]);
    };
    cap(bottomRadius, y0, -1);
    cap(topRadius, y1, 1);
    return mesh;
}

Mesh Torus(float radius, float tube, int segments, int sides) {
    segments = std::max(3, segments);
    sides = std::max(3, sides);
    Mesh mesh;
    auto index = [&](int seg, int side) { return static_cast<std::uint32_t>(seg * (sides + 1) + side); };
    for (int seg = 0; seg <= segments; ++seg) {
        float phi = 2 * kPi * (static_cast<float>(seg) + 0.5f) / static_cast<float>(segments);
        glm::vec3 dir(std::sin(phi), 0, std::cos(phi));
        for (int side = 0; side <= sides; ++side) {
            float psi = 2 * kPi * static_cast<float>(side) / static_cast<float>(sides);
            // psi runs round the tube from its outermost point (0) over the top (a quarter turn)
            // to the inside (half a turn).
            glm::vec3 n = dir * std::cos(psi) + glm::vec3(0, std::sin(psi), 0);
            AddVertex(mesh, dir * radius + n * tube, n);
        }
    }
    for (int seg = 0; seg < segments; ++seg)
        for (int side = 0; side < sides; ++side)
            AddQuad(mesh, index(seg, side), index(seg + 1, side), index(seg + 1, side + 1),
                    index(seg, side + 1));
    return mesh;
}

}  // namespace engine::model
