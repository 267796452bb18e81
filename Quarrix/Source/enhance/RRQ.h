#pragma once

#include "Quarrix/Source/enhance/RangeQuery.h"

namespace Qrx
{
/// The range-range query. Two work groups would take long to list the candidates of a sweep that covers much of the
/// stock, so such crowded sweeps are described by ranges of sorted points, which many groups then expand.
class RRQ
{
public:
    /// The GLSL twin is in SweepQuery.glsl.
    static constexpr uint32_t kCrowdedCutoff = 262'144;

    /// Takes the sweeps with more candidates than the cutoff out of the counts of `RangeQuery::Count`, which become 0.
    void FilterCrowdedSweeps(CandidateWork& work, uint32_t elementsPerBin);
    uint32_t CrowdedCount() const { return m_crowdedSweeps.Count(); }

    /// Finds the ranges of the crowded sweeps and plans batches of at most `batchLimit` units.
    void Run(const RangeQuery& query, const LinkSweeps& sweeps, uint32_t batchLimit);
    /// In sweeps of the link, as those of the regular query.
    const std::vector<Utils::Batch>& Batches() const { return m_batches; }

    /// Makes the counts and the work prefix describe the crowded sweeps alone.
    void ScatterCrowdedCounts(CandidateWork& work) const;
    /// Lists the candidates of one batch, laid out as `RangeQuery::Query` does.
    void TransformRangesToIndices(CandidateWork& work, size_t batchIndex) const;

private:
    void RunPerSweep(const ComputeKernel& kernel, const LinkSweeps& sweeps) const;
    void PlanBatches(uint32_t batchLimit);

    SSBO m_crowdedSweeps;        ///< Ascending, counted from the link's first.
    CandidateWork m_crowdedWork; ///< One entry for each of those.
    SSBO m_rangePrefix;
    SSBO m_ranges; ///< First point, and the points of the sweep up to the range's end.
    std::vector<Utils::Batch> m_batches;
    std::vector<Utils::Batch> m_batchesInList; ///< The same, by place in the list of crowded sweeps.
};
} // namespace Qrx
