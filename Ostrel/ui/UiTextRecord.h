#pragma once

#include "Ostrel/Toolpath.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>

namespace Ostrel
{

/// What the position panel shows: a point of the toolpath and the state of the program there. Lengths are millimetres.
struct UiTextRecord
{
    glm::dvec3 position{0.0};        ///< The tool tip, or the selected point.
    glm::dvec3 rotaryValues{0.0};    ///< Radians, by the indices of the rotary transform's axes.
    bool isSelectedPosition = false; ///< The user points at this place; the tool is elsewhere.

    bool showMoveInfo = false; ///< Add the geometry of `move`.
    glm::dvec3 moveStart{0.0};
    ToolpathMove move;

    bool hasTool = false;
    std::uint32_t toolNumber = 0;
    std::u16string toolName;

    bool showFeed = true;
    bool showSpindleSpeed = true;
    double feed = 0.0; ///< As the host gave it.
    double spindleSpeed = 0.0;

    double distance = 0.0; ///< Travelled up to this point.
    double totalDistance = 0.0;
    double time = 0.0; ///< Seconds.
    double totalTime = 0.0;

    std::uint32_t operationNumber = 0;
    std::u16string operationName;
    std::u16string coolant;
    std::u16string cycle;
};

} // namespace Ostrel
