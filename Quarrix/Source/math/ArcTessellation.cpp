/*
 * Turns arcs into chains of segments: one function places points at a given angular step, the
 * other derives a segment count from the allowed deviation of a chord.
 */
#include "Quarrix/Source/math/ArcTessellation.h"

#include "Quarrix/Source/math/Angles.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Qrx
{

Polygon2D TessellateArc2D(const glm::vec2& start, const glm::vec2& end, const glm::vec2& centre, float step)
{
    constexpr float kMinRadius = 1e-7f;
    constexpr float kMaxRadiusMismatch = 0.01f;

    const glm::vec2 spoke = start - centre;
    const float radius = glm::length(spoke);
    const bool isArc =
        radius > kMinRadius && std::abs(radius - glm::distance(end, centre)) / radius < kMaxRadiusMismatch;
    // Radii that differ by 1% or more leave just a straight segment to `end`. The negated test
    // also catches a NaN step.
    if (!isArc || !(step > 0.0f))
        return {end};

    const float sweep = SignedAngle2D(spoke, end - centre);
    const float sense = sweep > 0.0f ? 1.0f : -1.0f;
    uint32_t inner = 0;
    // The strict comparison keeps inner points short of `end`, which is appended exactly: a sweep
    // of 1.0 with step 0.3 has three, a sweep of 0.5 with step 0.25 has one.
    while (step * static_cast<float>(inner + 1) < std::abs(sweep))
        ++inner;

    Polygon2D points;
    AppendArcPoints(points, centre, spoke, inner, [&](uint32_t k) { return sense * (step * static_cast<float>(k)); });
    points.push_back(end);
    return points;
}

int64_t ArcSegmentCount(double radius, double sweep, double tolerance)
{
    constexpr double kFullTurn = 2.0 * std::numbers::pi;
    constexpr double kMaxCount = INT32_MAX; // keeps the conversion defined when the tolerance vanishes in the radius

    if (!(radius > 0.0 && tolerance > 0.0))
        return 0;
    if (tolerance >= radius)
        return 2;

    // A chord over angle a strays radius * (1 - cos(a / 2)) from the arc. Radius 10 and tolerance
    // 0.1 give 0.283 radians, about 22.2 chords per circle, so a quarter turn takes ceil(5.55) =
    // 6.
    const double chordAngle = 2.0 * std::acos(1.0 - tolerance / radius);
    const double perCircle = std::max(2.0, kFullTurn / chordAngle);
    const double count = std::ceil(perCircle * sweep / kFullTurn);
    // A zero or negative sweep fails the comparison and gives 1.
    return count > 1.0 ? static_cast<int64_t>(std::min(count, kMaxCount)) : 1;
}

} // namespace Qrx
