#pragma once
// A perspective camera, and the way a model's named cameras are described: a direction to look from at a
// sphere that must fill the picture.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine::model {

struct Camera {
    glm::vec3 eye{0, 0, 5};
    glm::vec3 target{0, 0, 0};
    glm::vec3 up{0, 1, 0};
    float fovDegrees = 30;  // across the picture's shorter side
    float nearPlane = 0.05f, farPlane = 100;

    glm::mat4 View() const;
    // aspect: width / height.
    glm::mat4 Projection(float aspect) const;
};

// Where a named camera of a model stands, as data: turned `yawDegrees` about the upright axis from the
// model's front (positive: towards the model's left, +x), raised `pitchDegrees`, and far enough away that
// a sphere of the model's framing radius fills the shorter side.
struct CameraRig {
    float yawDegrees = 0;
    float pitchDegrees = 8;
    float fovDegrees = 30;
    float zoom = 1;  // above 1: closer
};

Camera Frame(const CameraRig& rig, glm::vec3 centre, float radius);

}  // namespace engine::model
