#pragma once

#include "Quarrix/Source/math/Polygon2D.h"

#include <cmath>
#include <concepts>
#include <cstdint>

namespace Qrx
{

/// The one way in which an arc becomes points. Appends point k = 1 .. `count` of the circle about `centre` through
/// `centre + spoke`, `angleOf(k)` radians on from the spoke (counter-clockwise when positive), at
///     centre + cos(a) spoke + sin(a) (-spoke.y, spoke.x),
/// so every point keeps the spoke's length and the points of two tessellations at the same angle are the same bits.
/// The start itself is never appended; whether the end is, and how many points an arc gets at which angles, is each
/// caller's rule (`TessellateArc2D` below; tool profiles and turning outlines divide the sweep into equal chords).
template <std::invocable<uint32_t> AngleOf>
void AppendArcPoints(Polygon2D& points, const glm::vec2& centre, const glm::vec2& spoke, uint32_t count,
                     AngleOf angleOf)
{
    const glm::vec2 quarterOn(-spoke.y, spoke.x);
    for (uint32_t k = 1; k <= count; ++k)
    {
        const float angle = angleOf(k);
        points.push_back(centre + std::cos(angle) * spoke + std::sin(angle) * quarterOn);
    }
}

/// Points every `step` radians along the shorter arc from `start` to `end` about `centre`. The start is left out and
/// the end is always there, so arcs chain without repeats. Just the end when the radii differ by 1 % or more.
Polygon2D TessellateArc2D(const glm::vec2& start, const glm::vec2& end, const glm::vec2& centre, float step);

/// How many chords keep an arc of `sweep` radians within `tolerance`; 0 when radius or tolerance is not positive.
int64_t ArcSegmentCount(double radius, double sweep, double tolerance);

} // namespace Qrx
