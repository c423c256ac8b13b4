/*
 * Poses a tree of parts over time and gives the matrices to draw it with. BuildMeshes bakes each
 * shape into its part once; after that only matrices change from frame to frame. Evaluate sums a
 * state's tracks into offsets from rest, Blend mixes two such poses, and PartMatrices joins a pose
 * to the parts' own placement and chains it down the tree, which needs parents to stand before
 * their children.
 */
#include "engine/model/model.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine::model {

namespace {

constexpr float kPi = 3.14159265358979f;

// Each step multiplies on the right, so a point is turned about z first, then x, then y.
glm::mat4 Rotation(glm::vec3 degrees) {
    glm::mat4 m(1);
    m = glm::rotate(m, glm::radians(degrees.y), {0, 1, 0});
    m = glm::rotate(m, glm::radians(degrees.x), {1, 0, 0});
    m = glm::rotate(m, glm::radians(degrees.z), {0, 0, 1});
    return m;
}

Mesh ShapeMesh(const Shape& shape) {
    int detail = shape.detail > 0 ? shape.detail : 0;
    switch (shape.kind) {
        case Shape::Kind::Box:
            return Box(shape.size);
        case Shape::Kind::Ellipsoid: {
            int segments = detail ? detail : 12;
            // Two rings for every three segments: the default 12 gives 8.
            return Ellipsoid(shape.size, segments, std::max(3, segments * 2 / 3));
        }
        case Shape::Kind::Cylinder:
            // The size holds the height in y and the top radius in z, while the builder takes the
            // top radius first.
            return Cylinder(shape.size.x, shape.size.z, shape.size.y, detail ? detail : 12);
        case Shape::Kind::Torus:
            return Torus(shape.size.x, shape.size.y, detail ? detail : 16, 6);
    }
    return {};
}

}  // namespace

int Model::FindPart(const std::string& partName) const {
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (parts[i].name == partName) return static_cast<int>(i);
    return -1;
}

void Model::BuildMeshes() {
    for (auto& part : parts) {
        // Clearing first lets a second call replace the mesh instead of adding to it. A part
        // without a shape keeps an empty mesh and serves as a pivot for its children.
        part.mesh = {};
        if (!part.shape) continue;
        Mesh raw = ShapeMesh(*part.shape);
        raw.SetColor(part.color);
        glm::mat4 place = glm::translate(glm::mat4(1), part.shape->at) * Rotation(part.shape->turn);
        part.mesh.Append(raw, place);
    }
}

float WaveValue(Wave wave, float u, float width) {
    // Wraps into one swing, below zero too: -0.25 becomes 0.75.
    u -= std::floor(u);
    switch (wave) {
        case Wave::Constant:
            return 1;
        case Wave::Sine:
            return std::sin(2 * kPi * u);
        case Wave::Hop:
            return std::abs(std::sin(kPi * u));
        case Wave::Pulse: {
            if (width <= 0 || u >= width) return 0;
            // The squared sine starts and ends flat. With a width of 0.2 it is 0 at u = 0, 1 at
            // 0.1 and 0 again from 0.2 on.
            float s = std::sin(kPi * u / width);
            return s * s;
        }
    }
    return 0;
}

Pose Evaluate(const Model& model, const std::string& stateName, double seconds) {
    Pose pose(model.parts.size());
    auto it = model.states.find(stateName);
    if (it == model.states.end()) return pose;
    const State& state = it->second;
    double loops = state.period > 0 ? seconds / state.period : 0;
    loops -= std::floor(loops);
    for (const auto& track : state.tracks) {
        // Whole cycles make the loop's end meet its start. At 0.75 s of a 2 s period, 2 cycles
        // give u = 0.75, where a sine is at -1.
        double u = loops * std::max(1, track.cycles) + track.phase;
        float w = WaveValue(track.wave, static_cast<float>(u - std::floor(u)), track.width);
        for (std::size_t i = 0; i < model.parts.size(); ++i) {
            const Part& part = model.parts[i];
            // A group name moves both twins, a full name just one.
            if (part.name != track.part && part.group != track.part) continue;
            glm::vec3 move = track.move * w, turn = track.turn * w;
            // The right-hand twin moves as the mirror image of the left.
            if (part.mirrored) {
                move.x = -move.x;
                turn.y = -turn.y;
                turn.z = -turn.z;
            }
            pose[i].move += move;
            pose[i].turn += turn;
            pose[i].scale += track.scale * w;
        }
    }
    return pose;
}

Pose Blend(const Pose& a, const Pose& b, float t) {
    Pose out(std::max(a.size(), b.size()));
    for (std::size_t i = 0; i < out.size(); ++i) {
        // A pose that is too short counts as at rest for the missing parts, so an empty pose
        // blends too. t is not clamped.
        PartPose pa = i < a.size() ? a[i] : PartPose{}, pb = i < b.size() ? b[i] : PartPose{};
        out[i].move = pa.move + (pb.move - pa.move) * t;
        out[i].turn = pa.turn + (pb.turn - pa.turn) * t;
        out[i].scale = pa.scale + (pb.scale - pa.scale) * t;
    }
    return out;
}

std::vector<glm::mat4> PartMatrices(const Model& model, const Pose& pose) {
    std::vector<glm::mat4> out(model.parts.size(), glm::mat4(1));
    for (std::size_t i = 0; i < model.parts.size(); ++i) {
        const Part& part = model.parts[i];
        PartPose p = i < pose.size() ? pose[i] : PartPose{};
        glm::mat4 local = glm::translate(glm::mat4(1), part.offset + p.move) *
                          Rotation(part.rotate + p.turn) *
                          glm::scale(glm::mat4(1), part.scale * (glm::vec3(1) + p.scale));
        // The parent's matrix is already final here because its index is lower.
        out[i] = part.parent >= 0 ? out[static_cast<std::size_t>(part.parent)] * local : local;
    }
    return out;
}

}  // namespace engine::model
