/*
 * Builds a rotation matrix from Euler angles and completes a unit vector to a frame, each from its
 * arguments alone.
 */
#include "Quarrix/Source/math/Bases.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace Qrx
{

glm::dmat3 EulerZXZToMatrix(double a, double b, double c)
{
    const double sa = std::sin(a), ca = std::cos(a);
    const double sb = std::sin(b), cb = std::cos(b);
    const double sc = std::sin(c), cc = std::cos(c);

    const glm::dvec3 column0(ca * cc - sa * cb * sc, sa * cc + ca * cb * sc, sb * sc);
    const glm::dvec3 column1(-ca * sc - sa * cb * cc, ca * cb * cc - sa * sc, sb * cc);
    const glm::dvec3 column2(sa * sb, -ca * sb, cb);
    return {column0, column1, column2};
}

std::pair<glm::vec3, glm::vec3> MakeOrthonormalBasis(const glm::vec3& n)
{
    // The tangent (n.y, -n.x, 0) vanishes for n along z, so beyond 0.9 one in the xz plane is
    // taken; either way at least 0.43 of length is left to normalise.
    constexpr float kNearlyAlongZ = 0.9f;

    const glm::vec3 tangent = std::abs(n.z) > kNearlyAlongZ ? glm::vec3(n.z, 0.0f, -n.x) : glm::vec3(n.y, -n.x, 0.0f);
    const glm::vec3 v = glm::normalize(tangent);
    return {glm::normalize(glm::cross(v, n)), v};
}

} // namespace Qrx
