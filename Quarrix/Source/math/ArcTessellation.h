#pragma once

#include "Quarrix/Source/math/Polygon2D.h"

#include <cstdint>

namespace Qrx
{

/// Points every `step` radians along the shorter arc from `start` to `end` about `centre`. The start is left out and
/// the end is always there, so arcs chain without repeats. Just the end when the radii differ by 1 % or more.
Polygon2D TessellateArc2D(const glm::vec2& start, const glm::vec2& end, const glm::vec2& centre, float step);

/// How many chords keep an arc of `sweep` radians within `tolerance`; 0 when radius or tolerance is not positive.
int64_t ArcSegmentCount(double radius, double sweep, double tolerance);

} // namespace Qrx
