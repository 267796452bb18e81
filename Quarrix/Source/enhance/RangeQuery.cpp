#include "Quarrix/Source/enhance/RangeQuery.h"

#include <algorithm>

namespace Qrx
{
namespace
{
constexpr uint32_t kSweepsPerChunk = 1'048'575;
/// Groups that share a sweep split its slabs, but each loads the sweep and searches the bins anew: on a renderer that
/// runs groups on processor threads one group a sweep does the least work, and there are sweeps enough to go round.
constexpr uint32_t kGroupsPerSweep = 1;
} // namespace

void ForEachSweepChunk(uint32_t total, const std::function<void(uint32_t, uint32_t)>& dispatch)
{
    for (uint32_t first = 0; first < total; first += kSweepsPerChunk)
    {
        if (first != 0)
            glFinish();
        dispatch(first, std::min(total - first, kSweepsPerChunk));
    }
}

RangeQuery::RangeQuery(const SSBO& points, uint32_t count)
{
    m_bins.Build(points, m_sortedPoints, count);
}

ComputeKernel RangeQuery::SweepKernel(std::string_view file, const LinkSweeps& sweeps) const
{
    return ComputeKernel(file)
        .Set("nElementsPerBin", m_bins.ElementsPerBin())
        .Set("nBinsPerDim", m_bins.BinsPerDim())
        .Set("ToolWidestRadius", sweeps.tool.profile.outerRadius)
        .Set("ToolCornerRadius", sweeps.shape.cornerRadius)
        .Set("ToolLength", sweeps.tool.profile.length)
        .Set("ToolOffset", sweeps.tool.profile.offset)
        .Set("ExpandBoxesBy", sweeps.tolerance)
        .Set("ValidElementTypes", sweeps.types.valid)
        .Set("useBoundingPlanes", sweeps.tool.revolved);
}

void RangeQuery::Count(const LinkSweeps& sweeps, CandidateWork& work) const
{
    work.counts.SetCapacity(BytesOf(sweeps.count));
    const ComputeKernel kernel = SweepKernel("RangeQuery3DCounts.comp", sweeps);
    kernel.Bind(m_sortedPoints, m_bins.Table(), sweeps.boxes, work.counts).BindFrom(6, sweeps.elements);
    ForEachSweepChunk(sweeps.count,
                      [&](uint32_t first, uint32_t count)
                      {
                          kernel.Set("nQueries", count)
                              .Set("firstQueryIndexAbsolute", sweeps.first + first)
                              .Set("firstQueryIndexRelativeToLink", first)
                              .DispatchGroups(count);
                      });
}

void RangeQuery::Query(const LinkSweeps& sweeps, const Utils::Batch& batch, CandidateWork& work) const
{
    if (batch.count == 0)
        return;

    work.ReserveUnits(batch.count);
    const uint32_t count = batch.last - batch.first + 1;
    SweepKernel("RangeQuery3D.comp", sweeps)
        .Bind(m_sortedPoints, sweeps.elements, work.workPrefix, work.candidates, sweeps.boxes, work.counts,
              m_bins.Table())
        .Set("nQueries", count)
        .Set("nElementsPerPrefixSumIncrement", CandidateWork::kSlotsPerUnit)
        .Set("firstQueryIndexAbsolute", sweeps.first + batch.first)
        .Set("firstQueryIndexRelativeToLink", batch.first)
        .Set("lastPrefixOfPreviousBatch", batch.prefix)
        .DispatchGroups(count, kGroupsPerSweep);
}
} // namespace Qrx
