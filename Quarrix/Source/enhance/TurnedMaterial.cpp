/*
 * Uploads a turned profile's segments, cutting elements and partition ends once, then lets a
 * compute kernel test points against them and update the target's distances and projections.
 */
#include "Quarrix/Source/enhance/TurnedMaterial.h"

#include "Quarrix/Source/compute/Kernels.h"

namespace Qrx
{
// The buffers read `m_lookup`, not the moved-from parameter, so `m_lookup` must stay declared
// before them.
TurnedMaterial::TurnedMaterial(TurnedMaterialLookup lookup)
    : m_lookup(std::move(lookup)), m_segments(m_lookup.segments), m_sweepIndices(m_lookup.sweepIndices),
      m_partitionEnds(m_lookup.partitionEnds)
{
}

void TurnedMaterial::Apply(const SSBO& points, uint32_t count, const NestedBinLookup* bins,
                           PointProjections& target) const
{
    // Without segments the target keeps the surfaces it has.
    if (m_lookup.segments.empty())
        return;

    // Leads from a point to its slot in the sorted target; without bins the buffer stays empty and
    // `useMapping` is false.
    const SSBO sortedSlots = bins ? Kernels::ReverseMapping(bins->Mapping(), target.count, count) : SSBO();
    ComputeKernel("ApplyTurningProfile.comp")
        .Bind(points, sortedSlots, m_segments, m_sweepIndices, m_partitionEnds)
        .BindFrom(6, target.distances, target.projections)
        .Set("nPoints", count)
        .Set("nPartitions", uint32_t{TurnedMaterialLookup::kPartitions})
        .Set("minAxialCoord", m_lookup.minAxial)
        .Set("maxAxialCoord", m_lookup.maxAxial)
        .Set("useMapping", bins != nullptr)
        .Set("revolutionAxis", m_lookup.axis)
        .Set("margin", TurnedMaterialLookup::kMargin)
        .Set("untouchedAreSurfaces", m_lookup.profileApplies)
        .Dispatch(count);
}
} // namespace Qrx
