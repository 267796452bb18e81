#pragma once

#include "Quarrix/Source/gl/KernelLimits.h"

#include <glm/vec2.hpp>

#include <array>
#include <cstddef>
#include <cstdint>

namespace QRX_API
{
/// A cutter as the engine receives it. Points are (radius, height); segment i runs from point i - 1 (the start point
/// for the first) to point i, straight or the shorter way round its centre.
struct ToolProfileRecord
{
    static constexpr uint32_t kMaxPoints = Qrx::KernelLimits::kProfileCapacity;
    /// Both coordinates of the centre of a straight segment; NaN does as well.
    static constexpr float kNoCenter = -2'000'000.0f;

    bool revolved = false; ///< Revolved about the tool axis; otherwise the points are a closed planar outline.
    float offset = 0.0f;   ///< Lowest height of the profile.
    float length = 0.0f;   ///< Greatest height of the profile.
    float outerRadius = 0.0f;
    uint32_t pointCount = 0;
    glm::vec2 start{0.0f};
    /// An open revolved profile of n points continues with its mirror image, in entries n to 2n + 1.
    std::array<glm::vec2, kMaxPoints> points{};
    std::array<glm::vec2, kMaxPoints> centers{};
    /// The lower and upper height between which a planar outline is extruded, along cross(axis, side) of the tool's
    /// frame; equal heights give an outline without thickness. The fields before it leave no room for two floats.
    glm::vec2 extrusion{0.0f};
    /// The axis that a revolved profile turns about, as (side, axis) of the tool's frame: a unit vector through the
    /// tip that may lean from the tool's axis towards its side. The points stay in the tool's frame.
    glm::vec2 revolveAxis{0.0f, 1.0f};
};

static_assert(sizeof(ToolProfileRecord) == 44 + 16 * ToolProfileRecord::kMaxPoints &&
              offsetof(ToolProfileRecord, points) == 28 &&
              offsetof(ToolProfileRecord, extrusion) == 28 + 16 * ToolProfileRecord::kMaxPoints &&
              offsetof(ToolProfileRecord, revolveAxis) == 36 + 16 * ToolProfileRecord::kMaxPoints);
} // namespace QRX_API

namespace Qrx::Tools
{
/// Starts a run of toolpath elements cut by one tool; the run ends where the next link starts.
struct ToolLink
{
    static constexpr uint16_t kNoTool = 0xFFFF;

    uint32_t firstElement = 0;
    uint16_t toolIndex = kNoTool;
    bool turning = false; ///< The run is lathe work.

    bool operator==(const ToolLink&) const = default;
};

static_assert(sizeof(ToolLink) == 8);
} // namespace Qrx::Tools
