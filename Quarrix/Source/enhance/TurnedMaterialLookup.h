#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <cfloat>
#include <cstdint>
#include <vector>

namespace Qrx
{

/// The profile of a turned stock as the initial material of milling, binned along the axis so that a point needs to be
/// tested only against the segments near it. Points are (u, v), axial and radial; material lies left of a segment.
struct TurnedMaterialLookup
{
    static constexpr int kPartitions = 128;

    /// A partition lists every segment that comes this near to it along the axis.
    static constexpr float kMargin = 2.0f;

    /// The profile is the whole initial material. Otherwise only segments that a tool has cut are real surfaces.
    bool profileApplies = false;

    float minAxial = FLT_MAX;
    float maxAxial = -FLT_MAX;
    glm::vec3 axis{0.0f}; ///< A point of the axis, which is parallel to z.

    std::vector<glm::vec4> segments;    ///< Start and end, partition by partition.
    std::vector<uint32_t> sweepIndices; ///< For each of them the element that cut it, or kUntouched.

    /// The index of each partition's last segment; its first follows the last of the partition before.
    std::array<int32_t, kPartitions> partitionEnds{-1};
};

} // namespace Qrx
