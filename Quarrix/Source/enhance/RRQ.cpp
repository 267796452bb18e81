/*
 * Lists the candidates of sweeps that have very many, in steps that must run in order. Filtering
 * moves their counts out of the regular work, and the run finds their ranges of sorted points and
 * plans batches. Scattering then puts the counts back on their own, after which each batch can be
 * expanded into point indices. The list of crowded sweeps ties the steps together: when it is
 * empty, there are no batches and the run and the scatter do nothing.
 */
#include "Quarrix/Source/enhance/RRQ.h"

#include "Quarrix/Source/compute/Kernels.h"
#include "Quarrix/Source/compute/PrefixSum.h"
#include "Quarrix/Source/compute/ScopedGpuTimer.h"

namespace Qrx
{
namespace
{
constexpr uint32_t kMaxElementsPerBin = 256;
constexpr uint32_t kGroupsPerCrowdedSweep = 32;
} // namespace

void RRQ::FilterCrowdedSweeps(CandidateWork& work, uint32_t elementsPerBin)
{
    m_batches.clear();
    m_crowdedSweeps.SetCapacity(0);
    // With larger bins the crowded sweeps stay in the regular counts.
    if (elementsPerBin > kMaxElementsPerBin || work.crowdedCount.GetElement(0) == 0)
        return;

    const uint32_t sweeps = work.counts.Count();
    const SSBO crowded = MakeBitField(sweeps, false);
    ComputeKernel("FilterOutCrowdedSweeps.comp")
        .Bind(work.counts, crowded)
        .Set("numSweeps", sweeps)
        .Set("crowdedCutoff", kCrowdedCutoff)
        .Dispatch(crowded.Count());

    // The last prefix is the total: words with 3, 0 and 2 bits set give 3, 3, 5, hence room for
    // five sweeps.
    SSBO crowdedPrefix;
    PrefixSum::RunPopCount(crowded, crowdedPrefix);
    m_crowdedSweeps.SetCapacity(BytesOf(crowdedPrefix.GetLastElement()));
    if (CrowdedCount() == 0)
        return;

    m_crowdedWork.counts.SetCapacity(m_crowdedSweeps.Capacity());
    Kernels::FilterBitFieldIotaIsImplicitInput(crowded, crowdedPrefix, m_crowdedSweeps, sweeps);
    // The counts must be saved before the next line sets them to 0 in the regular work.
    Kernels::FilterBitField(crowded, crowdedPrefix, work.counts, m_crowdedWork.counts, 1);
    Kernels::ApplyUniformValueUsingMask(crowded, work.counts, sweeps, 0);
}

// Works in two passes: the first counts the ranges of each sweep, and their prefix sum gives the
// second its size and the places to write to. Both passes must therefore find the same ranges.
void RRQ::Run(const RangeQuery& query, const LinkSweeps& sweeps, uint32_t batchLimit)
{
    if (CrowdedCount() == 0)
        return;

    const SSBO& points = query.SortedPoints();
    const SSBO& table = query.Bins().Table();
    const SSBO rangeCounts(BytesOf(CrowdedCount()));
    {
        const ScopedGpuTimer timer("RRQ: Count ranges");
        const ComputeKernel kernel = query.SweepKernel("CountRanges.comp", sweeps);
        RunPerSweep(kernel.Bind(points, table, sweeps.boxes, rangeCounts, m_crowdedSweeps).BindFrom(6, sweeps.elements),
                    sweeps);
    }
    m_rangePrefix.SetCapacity(rangeCounts.Capacity());
    PrefixSum::Run(rangeCounts, m_rangePrefix);
    {
        const ScopedGpuTimer timer("RRQ: Query");
        m_ranges.ExpandCapacity(BytesOf<glm::uvec2>(m_rangePrefix.GetLastElement()));
        const ComputeKernel kernel = query.SweepKernel("RangeRangeQuery.comp", sweeps);
        RunPerSweep(kernel.Bind(points, table, sweeps.boxes, sweeps.elements, m_crowdedSweeps, m_rangePrefix, m_ranges),
                    sweeps);
    }
    {
        const ScopedGpuTimer timer("RRQ: Transform ranges to prefixsum");
        // Turns range lengths into running sums within each sweep: lengths 5, 7, 4 become 5, 12,
        // 16.
        ComputeKernel("ComputeRangesLengthsPrefixsum.comp")
            .Bind(rangeCounts, m_rangePrefix, m_ranges)
            .Set("nCrowdedSweeps", CrowdedCount())
            .Dispatch(CrowdedCount());
    }
    PlanBatches(batchLimit);
}

void RRQ::RunPerSweep(const ComputeKernel& kernel, const LinkSweeps& sweeps) const
{
    // The list counts sweeps from the link's first, so the kernels need this offset to reach the
    // elements.
    kernel.Set("absoluteIndexOfFirstSweepindexInLink", sweeps.first);
    ForEachSweepChunk(
        CrowdedCount(), [&](uint32_t first, uint32_t count)
        { kernel.Set("startCrowdedSweepIndex", first).Set("nCrowdedSweepsInBatch", count).DispatchGroups(count); });
}

// Units are rounded up per sweep, so 300,000 candidates take 2,344 units of 128. If the list holds
// sweeps 4, 9 and 30, a batch of places 1 to 2 becomes sweeps 9 to 30. Prefix and count carry
// over, since the sweeps between have no units once the counts are scattered.
void RRQ::PlanBatches(uint32_t batchLimit)
{
    m_crowdedWork.PrepareWorkDistribution();
    m_batchesInList = Utils::SplitIntoBatches(m_crowdedWork.workPrefix.GetData(), batchLimit);

    const std::vector<uint32_t> sweepOf = m_crowdedSweeps.GetData();
    for (const Utils::Batch& batch : m_batchesInList)
        m_batches.push_back({sweepOf[batch.first], sweepOf[batch.last], batch.prefix, batch.count});
}

// Overwrites the regular counts and work prefix, so the regular batches must be finished by then.
void RRQ::ScatterCrowdedCounts(CandidateWork& work) const
{
    if (CrowdedCount() == 0)
        return;
    work.counts.Clear(0u);
    Kernels::MapElements(m_crowdedWork.counts, work.counts, m_crowdedSweeps, CrowdedCount());
    work.PrepareWorkDistribution();
}

// Reads the work prefix left by `ScatterCrowdedCounts`. Each call reuses `candidates`, so a batch
// must be consumed before the next is listed.
void RRQ::TransformRangesToIndices(CandidateWork& work, size_t batchIndex) const
{
    const ScopedGpuTimer timer("RRQ: Transform ranges to indices");
    const Utils::Batch& batch = m_batchesInList[batchIndex];
    work.ReserveUnits(batch.count);
    ComputeKernel("TransformRangesToIndices.comp")
        .Bind(m_crowdedSweeps)
        .BindFrom(2, work.workPrefix, work.candidates, m_rangePrefix)
        .BindFrom(6, m_ranges)
        .Set("indexOfFirstCrowdedSweepToTransform", batch.first)
        .Set("indexOfLastCrowdedSweepToTransform", batch.last)
        .Set("lastPointsPrefixOfPrevBatch", batch.prefix)
        .Set("prefixchunkSize", CandidateWork::kSlotsPerUnit)
        .DispatchGroups(batch.last - batch.first + 1, kGroupsPerCrowdedSweep);
}
} // namespace Qrx
