/// The curve of one move. Lengths, poses, the cut and the drawn path all come from here, so an arc is the same curve
/// everywhere. `start` is the end point of the move before.
#pragma once

#include "Ostrel/Toolpath.h"

#include <glm/glm.hpp>

#include <optional>

namespace Ostrel
{

inline glm::dvec3 ToVector(const double (&values)[3])
{
    return {values[0], values[1], values[2]};
}

inline glm::dvec3 EndOf(const ToolpathMove& move)
{
    return ToVector(move.end);
}

inline glm::dvec3 ToolAxisOf(const ToolpathMove& move)
{
    return ToVector(move.toolAxis);
}

inline bool IsArc(MoveType type)
{
    return type == MoveType::ArcClockwise || type == MoveType::ArcCounterClockwise;
}

inline bool IsCutting(MoveType type)
{
    return type == MoveType::Feed || IsArc(type);
}

/// A circular arc or helix.
struct ArcParameters
{
    glm::dvec3 center; ///< On the axis, at the height of the start.
    glm::dvec3 axis;
    glm::dvec3 radial; ///< From the centre to the start.
    double sweep;      ///< In radians, counter-clockwise positive; at most a full turn and never 0.
    double radius;
    double rise; ///< Along the axis.

    /// The point at t in [0, 1].
    glm::dvec3 PointAt(double t) const;
    double Length() const;

    /// How many equal chords keep within `tolerance` of the arc, given that a chord spans 0.5 to 12 degrees.
    std::uint32_t PieceCount(double tolerance) const;
};

/// Nothing when the move is no arc, or an invalid one: its start on the axis, its radii more than 0.01 apart, or its
/// axis zero. An invalid arc is taken as a straight move.
std::optional<ArcParameters> ComputeArcParameters(const ToolpathMove& move, const glm::dvec3& start);

/// The point at t in [0, 1]; the end point for an invalid arc.
glm::dvec3 ArcPointAt(const ToolpathMove& move, const glm::dvec3& start, double t);

/// 0 for a jump, a move of unknown type and one whose length is not finite.
double MoveLength(const ToolpathMove& move, const glm::dvec3& start);

struct InterpolatedMove
{
    glm::dvec3 position{0.0};
    glm::dvec3 toolAxis{0.0};
    glm::dvec3 auxiliary{0.0};
};

/// The state at t in [0, 1]. Along a straight move the tool axis goes through `toolAxisChange` to the move's own;
/// along any other it is the move's own throughout.
InterpolatedMove InterpolateMove(const ToolpathMove& move, const glm::dvec3& start, const glm::dvec3& toolAxisChange,
                                 const glm::dvec3& auxiliaryStart, const glm::dvec3& auxiliaryEnd, double t);

} // namespace Ostrel
