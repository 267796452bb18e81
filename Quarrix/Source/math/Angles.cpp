/*
 * Measures angles between vectors, unsigned by the arc cosine or signed with the help of a cross
 * product.
 */
#include "Quarrix/Source/math/Angles.h"

#include "Quarrix/Source/math/Polygon2D.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Qrx
{

double AngleBetween(const glm::dvec3& a, const glm::dvec3& b)
{
    // Rounding can push the dot product of unit vectors just past 1, where acos gives NaN.
    return std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0, 1.0));
}

double SignedAngleAroundAxis(const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& axis)
{
    constexpr double kMinSquaredLength = 1e-9;

    // Subtracting the part along the axis this way needs an axis of length 1.
    const glm::dvec3 flatA = a - glm::dot(a, axis) * axis;
    const glm::dvec3 flatB = b - glm::dot(b, axis) * axis;
    // The limit is on squares, so projections shorter than about 3.2e-5 count as vanished.
    if (glm::dot(flatA, flatA) < kMinSquaredLength || glm::dot(flatB, flatB) < kMinSquaredLength)
        return 0.0;

    const double angle = AngleBetween(flatA, flatB);
    return glm::dot(glm::cross(flatA, flatB), axis) > 0.0 ? angle : -angle;
}

float SignedAngle2D(const glm::vec2& from, const glm::vec2& to)
{
    // Unlike the arc cosine, this keeps size and sign of a tiny angle.
    const double sine = Cross2D(glm::dvec2(from), glm::dvec2(to));
    const double cosine = glm::dot(glm::dvec2(from), glm::dvec2(to));
    // For a sine of -0.0 and a negative cosine atan2 would give -pi; this branch gives +pi, and 0
    // for zero vectors.
    if (sine == 0.0)
        return cosine < 0.0 ? std::numbers::pi_v<float> : 0.0f;
    return static_cast<float>(std::atan2(sine, cosine));
}

} // namespace Qrx
