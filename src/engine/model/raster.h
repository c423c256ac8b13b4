#pragma once
// The small software renderer behind pictures of models: a depth-buffered triangle filler on a grid of
// samples, an ink line along silhouettes and depth steps, a soft ground shadow, and the resolve that
// averages the samples into an antialiased RGBA picture with a transparent background. It uses no
// threads and no randomness, so the same model, pose and size give the same bytes.

#include <array>
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/geometry.h"
#include "engine/model/camera.h"
#include "engine/model/model.h"

namespace engine::model {

// Straight (not premultiplied) RGBA, rows from the top.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    std::array<std::uint8_t, 4> At(int x, int y) const;
    std::size_t Bytes() const { return rgba.size(); }
};

class Raster {
  public:
    Raster(int width, int height);

    // A corner of a triangle: sample coordinates (x right, y down), distance from the eye, colour.
    struct Corner {
        glm::vec2 at;
        float depth;
        Color color;
    };
    // Fills the samples whose centres lie inside the triangle (either winding) and are nearer than what is
    // there; `id` marks them (above 0), so ink can tell things apart.
    void Fill(const Corner (&corners)[3], int id);
    // Adds shadow under what is drawn: alpha from the corners' colours, interpolated.
    void Shade(const Corner (&corners)[3]);
    // A line `halfWidth` samples either side of every silhouette and of every step in depth larger than
    // `depthStep`, drawn on the nearer side's edge.
    void Ink(float halfWidth, Color ink, float depthStep);
    // Averages factor × factor samples into one pixel.
    Picture Resolve(int factor) const;

    int Width() const { return width_; }
    int Height() const { return height_; }

  private:
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }
    template <class Visit>
    void Scan(const Corner (&corners)[3], Visit visit);

    int width_, height_;
    std::vector<float> inverseDepth_;  // 1 / distance: it interpolates straight across the screen
    std::vector<int> ids_;
    std::vector<Color> colors_;
    std::vector<float> shadow_;
    std::vector<float> ink_;
    Color inkColor_{};
};

struct Light {
    glm::vec3 direction{-0.5f, 0.68f, 0.55f};  // towards the light, in camera space: from the top left
    Color key{1.0f, 0.9f, 0.76f};              // warm lamp light
    Color ambient{0.46f, 0.42f, 0.45f};
    float wrap = 0.35f;  // how far the light reaches round the shadow side, for a softer look
};

struct RenderOptions {
    int width = 128, height = 128;
    int supersample = 2;
    Light light;
    float outline = 1.6f;  // ink thickness in output pixels; 0: none
    Color ink = Color::Hex(0x2B1D14, 0.8f);
    Color shadow = Color::Hex(0x2B1D14, 0.32f);
};

// Draws the model in the pose through the camera.
Picture Render(const Model& model, const Pose& pose, const Camera& camera, const RenderOptions& options);
// The camera a model names, framed on the model's sphere; the front view when it names no such camera.
Camera ModelCamera(const Model& model, const std::string& cameraName);

}  // namespace engine::model
