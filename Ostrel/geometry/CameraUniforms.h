#pragma once

#include <glm/mat4x4.hpp>

namespace Ostrel
{

/// What drawing a mesh needs of the camera; made by Camera::Uniforms.
struct CameraUniforms
{
    glm::dmat4 camMatrix{1.0}; ///< projection * view
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 camPos{0.0f}; ///< the eye; in an orthographic view a point far back along the line of sight
};

} // namespace Ostrel
