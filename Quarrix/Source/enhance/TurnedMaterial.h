#pragma once

#include "Quarrix/Source/compute/NestedBinLookup.h"
#include "Quarrix/Source/enhance/PointProjections.h"

#include <array>
#include <cfloat>
#include <vector>

namespace Qrx
{
/// The profile that the turning of a mill-turn job leaves, sorted into partitions along the spindle axis.
/// Profile points are (z, radius), and every segment has the material on its left.
struct TurnedMaterialLookup
{
    static constexpr uint32_t kPartitions = 128;

    /// The profile is the whole initial material. Otherwise only the segments that a sweep has left are surfaces.
    bool profileApplies = false;
    /// A partition lists every segment that comes this near it along the axis.
    float margin = 2.0f;
    float minAxialCoord = FLT_MAX;
    float maxAxialCoord = -FLT_MAX;
    glm::vec3 axis{0.0f}; ///< A point of the axis, which runs along z.

    std::vector<glm::vec4> segments;                  ///< Start and end, partition by partition.
    std::vector<uint32_t> sweepIndices;               ///< The element of each listed segment, or `kUntouched`.
    std::array<int32_t, kPartitions> partitionEnds{}; ///< The last listed segment of each partition; -1 before any.
};

/// A turned-material lookup on the GPU.
class TurnedMaterial
{
public:
    explicit TurnedMaterial(TurnedMaterialLookup lookup);

    bool ReplacesInitialMaterial() const { return m_lookup.profileApplies; }

    /// Lets the revolved profile compete with the surfaces found so far for the first `count` points. With `bins`, the
    /// target's points are those points as the bins sorted them.
    void Apply(const SSBO& points, uint32_t count, const NestedBinLookup* bins, PointProjections& target) const;

private:
    TurnedMaterialLookup m_lookup;
    SSBO m_segments;
    SSBO m_sweepIndices;
    SSBO m_partitionEnds;
};
} // namespace Qrx
