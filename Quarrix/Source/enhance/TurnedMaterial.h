#pragma once

#include "Quarrix/Source/compute/NestedBinLookup.h"
#include "Quarrix/Source/enhance/PointProjections.h"
#include "Quarrix/Source/enhance/TurnedMaterialLookup.h"

namespace Qrx
{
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
