/*
 * Grows, transforms and measures boxes held as two corners. Corners() fixes a bit order that
 * EdgeVertices relies on, and Transformed feeds the moved corners back through Extend. Several
 * methods test IsValid first, because the FLT_MAX extremes of an empty box would pass for real
 * coordinates.
 */
#include "Quarrix/Source/math/AABB.h"

#include <algorithm>

namespace Qrx
{

std::array<glm::vec3, 8> AABB::Corners() const
{
    std::array<glm::vec3, 8> corners;
    for (unsigned i = 0; i < corners.size(); ++i)
        corners[i] = {i & 4 ? max.x : min.x, i & 2 ? max.y : min.y, i & 1 ? max.z : min.z};
    return corners;
}

void AABB::Extend(const AABB& other)
{
    if (!other.IsValid())
        return;
    min = glm::min(min, other.min);
    max = glm::max(max, other.max);
}

void AABB::ExtendByOffset(const glm::vec3& offset)
{
    const AABB moved{min + offset, max + offset};
    Extend(moved.min);
    Extend(moved.max);
}

AABB AABB::Transformed(const glm::mat4& matrix) const
{
    if (!IsValid())
        return *this;

    AABB box;
    // w is dropped without a division, so the matrix should be affine. A unit square turned by 45
    // degrees gets a box about 1.414 wide, and turning that box back gives 2, not 1.
    for (const glm::vec3& corner : Corners())
        box.Extend(glm::vec3(matrix * glm::vec4(corner, 1.0f)));
    return box;
}

std::vector<float> AABB::EdgeVertices() const
{
    const auto corners = Corners();
    std::vector<float> vertices;
    for (unsigned from = 0; from < corners.size(); ++from)
    {
        for (const unsigned axisBit : {1u, 2u, 4u})
        {
            // Corners one bit apart share an edge, and skipping set bits emits it once: corner 1
            // gives only 1-3 and 1-5.
            if (from & axisBit)
                continue;
            for (const glm::vec3& end : {corners[from], corners[from | axisBit]})
                vertices.insert(vertices.end(), {end.x, end.y, end.z});
        }
    }
    return vertices;
}

float AABB::DiagonalLength() const
{
    return IsValid() ? glm::length(Size()) : 0.0f;
}

float AABB::DistanceTo(const glm::vec3& point) const
{
    // Clamping finds the nearest point: for a box from 0 to 1, (4, 5, 1) clamps to (1, 1, 1), at
    // distance 5.
    return IsValid() ? glm::distance(glm::clamp(point, min, max), point) : 0.0f;
}

float AABB::MaxProjection(const glm::vec3& direction) const
{
    float largest = -FLT_MAX;
    for (const glm::vec3& corner : Corners())
        largest = std::max(largest, glm::dot(corner, direction));
    return largest;
}

} // namespace Qrx
