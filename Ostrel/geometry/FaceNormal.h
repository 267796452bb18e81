#pragma once

#include <glm/glm.hpp>

namespace Ostrel
{

/// The unit normal of a counter-clockwise triangle, in the precision of its corners; not finite when it has no area.
template <class T>
glm::vec<3, T> FaceNormal(const glm::vec<3, T>& a, const glm::vec<3, T>& b, const glm::vec<3, T>& c)
{
    // Dividing, where glm::normalize multiplies, gives exactly 1 along an axis; packing would truncate anything less.
    const glm::vec<3, T> normal = glm::cross(b - a, c - a);
    return normal / glm::length(normal);
}

/// FaceNormal computed in double precision, which matters for slivers.
inline glm::vec3 PreciseFaceNormal(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c)
{
    return FaceNormal<double>(a, b, c);
}

} // namespace Ostrel
