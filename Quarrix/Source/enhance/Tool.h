#pragma once

#include "Quarrix/Source/enhance/ToolProfileRecord.h"

#include <cmath>
#include <span>

namespace Qrx::Tools
{
/// A cutter as the engine's kernels read it.
struct Tool
{
    /// Runs from the end of the segment before it to `end`, straight or the shorter way about `center`.
    struct Segment
    {
        glm::vec2 end{0.0f};
        glm::vec2 center{NAN};

        bool IsArc() const { return !std::isnan(center.x); }
        bool operator==(const Segment& other) const
        {
            return end == other.end && (IsArc() ? center == other.center : !other.IsArc());
        }
    };

    /// The uniform block; its GLSL twin is in EngineToolProfile.glsl. Points are (radius, height).
    struct Profile
    {
        float offset = 0.0f;
        float length = 0.0f;
        float outerRadius = 0.0f;
        uint32_t pointCount = 0;
        glm::vec2 start{0.0f};
        glm::vec2 extrusion{0.0f}; ///< The record's extrusion heights; zero for a revolved tool.
        std::array<Segment, QRX_API::ToolProfileRecord::kMaxPoints> segments{};
        /// The axis that the points are given about, as (side, axis) of the tool's frame: the record's revolve axis
        /// in the profile form, whose points are (radius, height) about it, and the tool's own axis otherwise.
        glm::vec2 revolveAxis{0.0f, 1.0f};
        glm::vec2 unused{0.0f}; ///< Std140 rounds the block up to whole vec4s.

        std::span<const Segment> Segments() const { return std::span(segments).first(pointCount); }
        bool operator==(const Profile&) const = default;
    };

    Profile profile;
    bool convex = true;
    bool revolved = true;

    /// Sets `convex`: whether the profile turns one way only and, if it is revolved, the solid has no hollow.
    void UpdateConvexFlag();

    bool operator==(const Tool&) const = default;
};

static_assert(sizeof(Tool::Profile) == 48 + 16 * QRX_API::ToolProfileRecord::kMaxPoints &&
              offsetof(Tool::Profile, revolveAxis) == 32 + 16 * QRX_API::ToolProfileRecord::kMaxPoints &&
              sizeof(Tool) == sizeof(Tool::Profile) + 4);

/// The side of the tool, completed so that it runs from the axis to the axis. Milling revolves this form.
Tool MakeProfileForm(const QRX_API::ToolProfileRecord& record);

/// The closed outline of the tool in its plane, which takes the mirrored half of an open profile; empty when that does
/// not fit. Turning and planar tools sweep this form.
Tool MakeOutlineForm(const QRX_API::ToolProfileRecord& record);
} // namespace Qrx::Tools
