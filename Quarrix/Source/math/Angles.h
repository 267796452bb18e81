#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Qrx
{

/// Unsigned angle between two vectors of any length, in radians; NaN when one of them is zero.
double AngleBetween(const glm::dvec3& a, const glm::dvec3& b);

/// Angle from `a` to `b` about the unit vector `axis`, in [-pi, pi] by the right-hand rule. Both vectors are projected
/// on the plane normal to the axis first; the result is 0 when a projection vanishes. A half turn is -pi.
double SignedAngleAroundAxis(const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& axis);

/// Angle from `from` to `to` in radians, positive counter-clockwise with y up. A half turn is +pi.
float SignedAngle2D(const glm::vec2& from, const glm::vec2& to);

} // namespace Qrx
