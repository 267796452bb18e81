#pragma once

#include <glm/vec3.hpp>

#include <optional>

namespace Ostrel
{

/// What the last pose was made from.
struct PoseState
{
    std::optional<double> position; ///< Reset it to have the next frame pose the machine anew.
    bool machineShown = false;
    bool turningNow = false; ///< The move spins the workpiece, which is then drawn as what it sweeps.

    // For a camera that follows the tool.
    bool machineShownToCamera = false;
    std::optional<glm::dvec3> toolTip; ///< In the scene.
};

} // namespace Ostrel
