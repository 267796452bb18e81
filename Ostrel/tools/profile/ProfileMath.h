#pragma once

/// Plane geometry that the profile operations share.

#include "Ostrel/tools/ToolSection.h"
#include "Quarrix/Source/math/Polygon2D.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <span>

namespace Ostrel
{

/// The widest chord that stands for an arc in cutting and collision geometry: 24 degrees.
constexpr float kCoarseArcStep = 0.41887903f;

/// Decimal places that polygon clipping keeps of a profile.
constexpr int kProfilePrecision = 5;

using Qrx::Cross2D;

/// `v` turned counter-clockwise by a right angle.
template <typename T>
glm::vec<2, T> LeftOf(const glm::vec<2, T>& v)
{
    return {-v.y, v.x};
}

inline bool SamePoint(glm::vec2 a, glm::vec2 b, float tolerance = kProfileEpsilon)
{
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
}

/// The shorter way from `start` to `end` about `centre`.
struct ProfileArc
{
    glm::vec2 start;
    glm::vec2 end;
    glm::vec2 centre;

    float Radius() const { return glm::distance(start, centre); }
    bool IsCounterClockwise() const { return Cross2D(start - centre, end - centre) > 0.0f; }

    /// The point of the circle in that direction from the centre; not finite for a zero direction.
    glm::vec2 PointTowards(glm::vec2 direction) const { return centre + Radius() * glm::normalize(direction); }

    /// Whether a point of the circle lies on the arc. False for a point that is not finite.
    bool Covers(glm::vec2 point) const
    {
        const float sense = IsCounterClockwise() ? 1.0f : -1.0f;
        return sense * Cross2D(start - centre, point - centre) >= 0.0f &&
               sense * Cross2D(point - centre, end - centre) >= 0.0f;
    }

    /// The unit direction of travel at a point of the arc.
    glm::vec2 TangentAt(glm::vec2 point) const
    {
        return glm::normalize(LeftOf(IsCounterClockwise() ? point - centre : centre - point));
    }
};

/// Segment `index` of a profile, taken as an arc; `index` is at least 1.
inline ProfileArc ArcAt(std::span<const ProfileSegment> profile, size_t index)
{
    return {EndPoint(profile[index - 1]), EndPoint(profile[index]), ArcCentre(profile[index])};
}

/// Of a profile's two ends the one farther from the origin, or the first on a tie. The profile is not empty.
glm::vec2 FarEnd(std::span<const ProfileSegment> profile);

/// The largest x and the largest y of a profile's points. The profile is not empty.
glm::vec2 UpperCorner(std::span<const ProfileSegment> profile);

} // namespace Ostrel
