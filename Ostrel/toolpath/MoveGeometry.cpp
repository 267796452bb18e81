/*
 * Turns a move and the end point of the move before it into a curve that can be measured, sampled
 * and cut into chords. ComputeArcParameters decides whether the move is a usable arc; the
 * functions for points, lengths and poses ask it first and have their own fallback when it gives
 * nothing.
 */
#include "Ostrel/toolpath/MoveGeometry.h"

#include "Quarrix/Source/math/ArcTessellation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Ostrel
{
namespace
{

constexpr double kEpsilon = 1e-9;
constexpr double kRadiusMismatch = 0.01;
constexpr double kFullTurn = 2.0 * std::numbers::pi;
constexpr double kFinestStep = 0.008726646259971648;  // 0.5 degrees
constexpr double kCoarsestStep = 0.20943951023931956; // 12 degrees

/// The way round from `from` to `to`, both normal to the axis. Ends that coincide make a full circle.
double Sweep(const glm::dvec3& from, const glm::dvec3& to, const glm::dvec3& axis, bool clockwise)
{
    // The signed angle in [-pi, pi], counter-clockwise positive. Both arguments scale with the
    // product of the two lengths, so the vectors need not be normalized.
    const double angle = std::atan2(glm::dot(glm::cross(from, to), axis), glm::dot(from, to));
    const double turn = clockwise ? -kFullTurn : kFullTurn;
    // The second test is on the squared distance: ends within about 3.2e-5 of each other count as
    // one point, even on an arc so small that the angle between them is not tiny.
    if (std::abs(angle) <= kEpsilon || glm::dot(to - from, to - from) <= kEpsilon)
        return turn;
    // An angle against the asked direction goes the other way round: 90 degrees, clockwise,
    // becomes 90 - 360 = -270.
    return angle * turn > 0.0 ? angle : angle + turn;
}

} // namespace

glm::dvec3 ArcParameters::PointAt(double t) const
{
    const double angle = t * sweep;
    // The cross product is the radial turned by a quarter, of equal length because the axis is a
    // unit vector normal to it. The start's radius is kept throughout, so t = 1 can miss the
    // move's end by the difference of the radii; WalkElements therefore ends its last chord on the
    // end itself.
    return center + std::cos(angle) * radial + std::sin(angle) * glm::cross(axis, radial) + t * rise * axis;
}

double ArcParameters::Length() const
{
    // Unrolled, a helix is the long side of a right triangle, and the sign of the sweep drops out.
    return std::hypot(rise, sweep * radius);
}

std::uint32_t ArcParameters::PieceCount(double tolerance) const
{
    const double angle = std::abs(static_cast<float>(sweep));
    const auto chords = static_cast<std::uint32_t>(Qrx::ArcSegmentCount(radius, angle, tolerance));
    // For a quarter turn and a count of 4, the step of 22.5 degrees is cut to 12, and 90 / 12 =
    // 7.5 gives 8 pieces.
    const double step = chords > 0 ? std::clamp(angle / chords, kFinestStep, kCoarsestStep) : kCoarsestStep;
    return angle <= step + kEpsilon ? 1 : static_cast<std::uint32_t>(std::ceil(angle / step));
}

std::optional<ArcParameters> ComputeArcParameters(const ToolpathMove& move, const glm::dvec3& start)
{
    if (!IsArc(move.type))
        return std::nullopt;

    const glm::dvec3 axis = glm::normalize(ToVector(move.arcAxis));
    const glm::dvec3 center = ToVector(move.arcCenter);
    // The given centre may lie at any height on the axis, so the heights are split off and only
    // the parts normal to the axis are compared.
    const double startHeight = glm::dot(axis, start - center);
    const double endHeight = glm::dot(axis, EndOf(move) - center);
    const glm::dvec3 from = start - center - startHeight * axis;
    const glm::dvec3 to = EndOf(move) - center - endHeight * axis;

    // Written so that a NaN, which is also what a zero axis gives, makes the arc invalid.
    const double radius = glm::length(from);
    if (!(radius * radius >= kEpsilon && std::abs(radius - glm::length(to)) <= kRadiusMismatch))
        return std::nullopt;

    return ArcParameters{.center = center + startHeight * axis,
                         .axis = axis,
                         .radial = from,
                         .sweep = Sweep(from, to, axis, move.type == MoveType::ArcClockwise),
                         .radius = radius,
                         .rise = endHeight - startHeight};
}

glm::dvec3 ArcPointAt(const ToolpathMove& move, const glm::dvec3& start, double t)
{
    const auto arc = ComputeArcParameters(move, start);
    return arc ? arc->PointAt(t) : EndOf(move);
}

double MoveLength(const ToolpathMove& move, const glm::dvec3& start)
{
    if (move.type != MoveType::Rapid && !IsCutting(move.type))
        return 0.0;
    const auto arc = ComputeArcParameters(move, start);
    const double length = arc ? arc->Length() : glm::distance(start, EndOf(move));
    // The lengths go into running totals, where one value that is not finite would spoil all that
    // follow.
    return std::isfinite(length) ? length : 0.0;
}

InterpolatedMove InterpolateMove(const ToolpathMove& move, const glm::dvec3& start, const glm::dvec3& toolAxisChange,
                                 const glm::dvec3& auxiliaryStart, const glm::dvec3& auxiliaryEnd, double t)
{
    // This is the state at t = 1. A type that neither branch below takes, such as a jump, stays at
    // its end with its own axis, and only the auxiliary values are blended.
    InterpolatedMove state{EndOf(move), ToolAxisOf(move), glm::mix(auxiliaryStart, auxiliaryEnd, t)};
    if (move.type == MoveType::Rapid || move.type == MoveType::Feed)
    {
        state.position = glm::mix(start, state.position, t);
        state.toolAxis -= (1.0 - t) * toolAxisChange;
    }
    else if (IsArc(move.type))
    {
        state.position = ArcPointAt(move, start, t);
    }
    return state;
}

} // namespace Ostrel
