#pragma once

#include "Ostrel/host/AABB.h"

#include <glm/mat4x4.hpp>

#include <cstdint>

namespace Qrx
{
class SSBO;
}

namespace Ostrel
{

/// The invocations of a tool kernel's work group, and the least number of grid lines in a work unit.
constexpr std::uint32_t kToolGroupSize = 128;

/// The number of work groups that every driver takes in one dimension.
constexpr std::uint32_t kMostGroups = 65535;

/// What a tool kernel knows of its batch, the grid and the settings. GLSL twin: ToolPass.glsl.
struct PassUniforms
{
    std::uint32_t cellsPerUnit = kToolGroupSize; ///< Grid lines in a work unit: a multiple of the group size.
    std::uint32_t firstElement = 0;
    std::uint32_t endElement = 0;
    std::uint32_t elementCount = 0;
    std::uint32_t runFirstElement = 0; ///< Where the tool's run begins: the moves before it are another tool's.

    glm::uvec3 pointCounts{0};
    glm::uvec3 roundedCounts{0};
    AABB stockBounds; ///< In grid coordinates. Turning is about the line along z through its middle.
    glm::mat4 gridFromWorld{1.0f};
    float cellsPerLength = 1.0f;

    bool applyRapidMoves = true;
    bool reportRapidMoves = false;
    std::uint32_t stoppedSpindleMode = 1;
    bool reportSpindleStoppedMoves = false;
};

/// A move in toolpath coordinates, or its first part. In a dispatch it is the one that ends at the batch's end element.
struct ExtraElement
{
    glm::vec3 start{0.0f};
    glm::vec3 end{0.0f};
    glm::vec4 startOrientation{0.0f};
    glm::vec4 endOrientation{0.0f};
    std::uint32_t code = 0;
    float fraction = 1.0f;
    std::uint32_t units = 0; ///< Its work.
};

/// The storage buffers of a pass, in the order of their bindings. Cutters and other parts each have their results.
struct PassBuffers
{
    const Qrx::SSBO& workPrefix;
    const Qrx::SSBO& elements;
    const Qrx::SSBO& points;
    const Qrx::SSBO& occupancy;
    const Qrx::SSBO& cutBits;
    const Qrx::SSBO& contactBits;
    const Qrx::SSBO& contactRanges;
    const Qrx::SSBO& nearBits;
};

} // namespace Ostrel
