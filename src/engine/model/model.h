#pragma once
// A model as a tree of parts, each a low-poly shape with a colour, placed relative to its parent; and its
// states, each a looping set of movements (tracks) that add to the parts' places over time.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/geometry.h"
#include "engine/model/camera.h"
#include "engine/model/mesh.h"

namespace engine::model {

struct Shape {
    enum class Kind { Box, Ellipsoid, Cylinder, Torus };
    Kind kind = Kind::Ellipsoid;
    // Box: edge lengths. Ellipsoid: radii. Cylinder: bottom radius, height, top radius. Torus: radius, tube.
    glm::vec3 size{1};
    glm::vec3 at{0};    // where the shape sits in its part
    glm::vec3 turn{0};  // degrees, the shape's own rotation in its part
    int detail = 0;     // facets round; 0: the kind's default
};

struct Part {
    std::string name;   // unique; a mirrored pair is "<group>.L" and "<group>.R"
    std::string group;  // the name tracks address; the name itself for a part without a mirror
    int parent = -1;    // index of an earlier part; -1 at the top
    bool mirrored = false;
    glm::vec3 offset{0};  // the part's pivot in its parent
    glm::vec3 rotate{0};  // degrees about x, y and z, applied as yaw (y), then pitch (x), then roll (z)
    glm::vec3 scale{1};
    std::optional<Shape> shape;
    Color color{};
    bool smooth = false;  // vertex normals instead of one normal a facet
    bool unlit = false;   // its own colour whatever the light (eye highlights)
    Mesh mesh;            // the shape in part space, made once
};

// How a track moves over one loop of its state; u runs from 0 to 1.
enum class Wave {
    Constant,  // 1 throughout: a held pose
    Sine,      // sin(2πu)
    Hop,       // |sin(πu)|: one bounce, up from rest and back
    Pulse,     // a smooth bump of the track's width, else 0 (a blink, a flick)
};

struct Track {
    std::string part;                      // a part's name or group
    glm::vec3 move{0}, turn{0}, scale{0};  // what is added at full swing (scale: a fraction of 1)
    Wave wave = Wave::Constant;
    int cycles = 1;      // whole swings a loop, so that every state loops seamlessly
    float phase = 0;     // a fraction of a swing
    float width = 0.2f;  // Pulse: the bump's length as a fraction of a swing
};

struct State {
    float period = 2;  // seconds a loop
    std::vector<Track> tracks;
};

// What a state adds to each part at a moment, in part order.
struct PartPose {
    glm::vec3 move{0}, turn{0}, scale{0};
};
using Pose = std::vector<PartPose>;

struct Model {
    std::string name;
    std::vector<Part> parts;
    std::map<std::string, State> states;
    std::map<std::string, CameraRig> cameras;
    glm::vec3 frameCentre{0, 1, 0};  // the sphere every camera frames
    float frameRadius = 1;
    glm::vec2 shadow{0, 0};  // radii of the soft shadow on the ground (x, z); 0: none

    int FindPart(const std::string& name) const;
    bool HasState(const std::string& state) const { return states.contains(state); }
    // Makes each part's mesh from its shape and colour; the parser calls it.
    void BuildMeshes();
};

float WaveValue(Wave wave, float u, float width);
// The state's pose at a moment of its loop (seconds, any value: it loops). An unknown state is the rest pose.
Pose Evaluate(const Model& model, const std::string& state, double seconds);
// Part by part from a towards b.
Pose Blend(const Pose& a, const Pose& b, float t);
// Each part's transform from part space to model space.
std::vector<glm::mat4> PartMatrices(const Model& model, const Pose& pose);

}  // namespace engine::model
