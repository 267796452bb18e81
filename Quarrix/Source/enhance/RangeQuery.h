#pragma once

#include "Quarrix/Source/compute/ComputeKernel.h"
#include "Quarrix/Source/compute/NestedBinLookup.h"
#include "Quarrix/Source/compute/Utils.h"
#include "Quarrix/Source/enhance/LinkSweeps.h"

#include <functional>

namespace Qrx
{
/// Finds the points near each sweep of a link: those within its tolerance of the sweep, and few others.
class RangeQuery
{
public:
    /// Sorts the first `count` points into bins. Candidates are indices of the sorted points.
    RangeQuery(const SSBO& points, uint32_t count);

    /// Padded with +infinity.
    const SSBO& SortedPoints() const { return m_sortedPoints; }
    uint32_t SortedCount() const { return m_sortedPoints.Count<glm::vec4>(); }
    const NestedBinLookup& Bins() const { return m_bins; }

    /// Sets the counts of `work`. A sweep of a type that does not cut has no candidates.
    void Count(const LinkSweeps& sweeps, CandidateWork& work) const;
    /// Lists the counted candidates of a batch of the work prefix.
    void Query(const LinkSweeps& sweeps, const Utils::Batch& batch, CandidateWork& work) const;

    /// A kernel built on SweepQuery.glsl, with the uniforms of the bins and the tool set.
    ComputeKernel SweepKernel(std::string_view file, const LinkSweeps& sweeps) const;

private:
    NestedBinLookup m_bins;
    SSBO m_sortedPoints;
};

/// Calls `dispatch(first, count)` for `total` sweeps in chunks, waiting for the GPU between them.
void ForEachSweepChunk(uint32_t total, const std::function<void(uint32_t, uint32_t)>& dispatch);
} // namespace Qrx
