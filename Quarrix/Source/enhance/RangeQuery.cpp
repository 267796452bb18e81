#include "Quarrix/Source/enhance/RangeQuery.h"

#include <algorithm>

namespace Qrx
{
namespace
{
constexpr uint32_t kSweepsPerChunk = 1'048'575;
/// A sweep finds tens of candidates, rarely a few hundred. The count keeps them, as far as they fit in this many words
/// for all sweeps of a link, and in this many places for a sweep, shared out among the invocations of its group.
constexpr uint32_t kFoundWords = 8u << 20;
constexpr uint32_t kMostFoundPerSweep = 512;

/// Places for the points that each of the `lanes` invocations of a count finds, with room for its number.
uint32_t FoundPerLane(uint32_t sweeps, uint32_t lanes)
{
    const uint32_t words = kFoundWords / std::max(sweeps, 1u) / lanes;
    return std::min(words, kMostFoundPerSweep / lanes + 1) - std::min(words, 1u);
}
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
        .Set("ToolRevolveAxis", sweeps.tool.profile.revolveAxis)
        .Set("ExpandBoxesBy", sweeps.tolerance)
        .Set("ValidElementTypes", sweeps.types.valid)
        .Set("useBoundingPlanes", sweeps.tool.revolved);
}

void RangeQuery::Count(const LinkSweeps& sweeps, CandidateWork& work) const
{
    work.counts.SetCapacity(BytesOf(sweeps.count));
    const ComputeKernel kernel = SweepKernel("RangeQuery3DCounts.comp", sweeps);
    // A group takes a sweep, and the listing, whose local size is the same, reads back what each invocation kept.
    const uint32_t lanes = kernel.LocalSize().x;
    CandidateWork::Found& found = work.found;
    found.perLane = FoundPerLane(sweeps.count, lanes);
    // Never empty, so that they may be bound.
    found.points.SetCapacity(BytesOf(std::max<size_t>(size_t{found.perLane} * lanes * sweeps.count, 1)));
    found.laneCounts.SetCapacity(BytesOf(std::max<size_t>(found.perLane == 0 ? 0 : lanes * sweeps.count, 1)));
    found.complete.SetCapacity(BytesOf(std::max<size_t>(found.perLane == 0 ? 0 : sweeps.count, 1)));
    work.crowdedCount.SetCapacity(BytesOf(1), 0u);

    kernel.Bind(m_sortedPoints, m_bins.Table(), sweeps.boxes, work.counts, found.points, found.laneCounts)
        .BindFrom(6, sweeps.elements, found.complete, work.crowdedCount)
        .Set("foundPerLane", found.perLane);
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
              m_bins.Table(), work.found.points, work.found.laneCounts, work.found.complete)
        .Set("foundPerLane", work.found.perLane)
        .Set("nQueries", count)
        .Set("nElementsPerPrefixSumIncrement", CandidateWork::kSlotsPerUnit)
        .Set("firstQueryIndexAbsolute", sweeps.first + batch.first)
        .Set("firstQueryIndexRelativeToLink", batch.first)
        .Set("lastPrefixOfPreviousBatch", batch.prefix)
        .DispatchGroups(count);
}
} // namespace Qrx
