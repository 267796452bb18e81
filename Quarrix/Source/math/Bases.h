#pragma once

#include <glm/mat3x3.hpp>

#include <utility>

namespace Qrx
{

/// The rotation Rz(a) Rx(b) Rz(c); angles in radians.
glm::dmat3 EulerZXZToMatrix(double a, double b, double c);

/// Two unit vectors (u, v) that make a right-handed frame with the unit vector `n`: u x v = n.
/// For n = (0, 0, 1) they are (0, -1, 0) and (1, 0, 0).
std::pair<glm::vec3, glm::vec3> MakeOrthonormalBasis(const glm::vec3& n);

} // namespace Qrx
