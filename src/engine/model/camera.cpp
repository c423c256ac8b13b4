/*
 * Turns a camera into view and projection matrices, and places one on a line out from a sphere's
 * centre so that the sphere fills the picture.
 */
#include "engine/model/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine::model {

glm::mat4 Camera::View() const {
    return glm::lookAt(eye, target, up);
}

glm::mat4 Camera::Projection(float aspect) const {
    float fov = glm::radians(fovDegrees);
    // The angle is the shorter side's; a tall picture widens the vertical one to keep the width's.
    if (aspect < 1) fov = 2 * std::atan(std::tan(fov / 2) / aspect);
    return glm::perspective(fov, aspect, nearPlane, farPlane);
}

Camera Frame(const CameraRig& rig, glm::vec3 centre, float radius) {
    float yaw = glm::radians(rig.yawDegrees), pitch = glm::radians(rig.pitchDegrees);
    // Sine, not tangent, because the outermost sight lines touch the sphere's side: radius 1 at 30
    // degrees gives 1 / sin 15 = 3.86. A zoom of 0 or less counts as 1.
    float distance = radius / std::sin(glm::radians(rig.fovDegrees) / 2) / (rig.zoom > 0 ? rig.zoom : 1);
    glm::vec3 dir(std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch));
    Camera camera;
    camera.eye = centre + dir * distance;
    camera.target = centre;
    camera.fovDegrees = rig.fovDegrees;
    camera.nearPlane = std::max(0.01f, distance - radius * 4);
    camera.farPlane = distance + radius * 4;
    return camera;
}

}  // namespace engine::model
