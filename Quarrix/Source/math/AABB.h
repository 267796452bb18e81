#pragma once

#include <glm/glm.hpp>

#include <array>
#include <cfloat>
#include <vector>

namespace Qrx
{

/// An axis-aligned box. A new one is empty, and growing it by a point gives the box of that point.
struct AABB
{
    glm::vec3 min{FLT_MAX};
    glm::vec3 max{-FLT_MAX};

    /// True when max >= min on every axis: a flat box and a point are valid, an empty box and one with a NaN are not.
    bool IsValid() const { return max.x >= min.x && max.y >= min.y && max.z >= min.z; }
    glm::vec3 Center() const { return 0.5f * (min + max); }
    glm::vec3 Size() const { return max - min; }

    /// Corner i takes max on x, y and z where bit 2, 1 and 0 of i is set.
    std::array<glm::vec3, 8> Corners() const;

    /// Grows the box to hold the point. NaN components change nothing.
    void Extend(const glm::vec3& point)
    {
        min = glm::min(min, point);
        max = glm::max(max, point);
    }

    /// Grows the box to hold another. An invalid one changes nothing.
    void Extend(const AABB& other);

    /// Grows the box to hold its copy moved by `offset`.
    void ExtendByOffset(const glm::vec3& offset);

    /// The box around the transformed corners. An invalid box is returned as it is.
    [[nodiscard]] AABB Transformed(const glm::mat4& matrix) const;

    /// The twelve edges as 24 points of three floats, for GL_LINES.
    std::vector<float> EdgeVertices() const;

    /// 0 for an invalid box.
    float DiagonalLength() const;

    /// Distance to the nearest point of the box; 0 inside it, and for an invalid box.
    float DistanceTo(const glm::vec3& point) const;

    /// The largest dot product of a corner with `direction`.
    float MaxProjection(const glm::vec3& direction) const;

    bool operator==(const AABB&) const = default;
};
static_assert(sizeof(AABB) == 24);

} // namespace Qrx
