/*
 * Projects surface points onto the initial material and then onto the sweeps of each milling link,
 * and writes a vertex record for the points. The setters store toolpath, stock and parameters
 * beforehand. `Enhance` finds the candidates of each sweep with a range query over the points,
 * while `EnhanceWithSweepLists` inverts lists that already name the sweeps of each point. Both
 * collect their results in one `PointProjections`, which the links update in turn, and both end in
 * `ReverseMap`.
 */
#include "Quarrix/Source/enhance/EnhanceVerticesFromToolsweep.h"

#include "Quarrix/Source/compute/Kernels.h"
#include "Quarrix/Source/compute/ScopedGpuTimer.h"
#include "Quarrix/Source/enhance/RRQ.h"
#include "Quarrix/Source/enhance/SweepBoundingBoxes.h"
#include "Quarrix/Source/enhance/ToolsweepProjection.h"
#include "Quarrix/Source/gl/Context.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace Qrx
{
namespace
{
using QRX_API::StockModel::VertexData;
using QRX_API::Toolpath::LinearElement;

/// The results of such a batch fill the 128 MiB that every context promises a storage block.
constexpr uint32_t kUnitsPerBatch = 131'072;

/// The candidates of all sweeps up to `sweepCount`, from the lists of the points.
CandidateWork InvertSweepLists(const SSBO& sweepLists, uint32_t pointCount, uint32_t sweepCount)
{
    const auto kernel = [&](std::string_view file)
    { return ComputeKernel(file).Set("pointCount", pointCount).Set("sweepCount", sweepCount); };

    // Two passes over the points: the first counts the candidates of each sweep, the second files
    // them. The prefix sums between them tell how many units to reserve, so the order is fixed.
    CandidateWork work;
    work.counts.SetCapacity(BytesOf(sweepCount), 0u);
    kernel("SweepPointCount.comp").Bind(sweepLists, work.counts).Dispatch(pointCount);
    work.PrepareWorkDistribution();
    work.ReserveUnits(work.workPrefix.GetLastElement());

    const SSBO cursors(BytesOf(sweepCount), 0u);
    kernel("FillPaddedSweepIndexPointList.comp")
        .Bind(cursors, work.workPrefix, sweepLists)
        .BindFrom(4, work.candidates)
        .Set("slotsPerUnit", CandidateWork::kSlotsPerUnit)
        .Dispatch(pointCount);
    return work;
}

/// Projects the share of one link in the work of all sweeps, as a single batch.
void ProjectListedCandidates(const LinkSweeps& sweeps, const CandidateWork& all, std::span<const uint32_t> workPrefix,
                             PointProjections& target, ToolsweepProjection::Room& room)
{
    // The prefix sums include their own sweep. With sums 4, 9, 9, 15 and a link of sweeps 1 to 3,
    // 4 units come before it and 15 - 4 = 11 are its own. `ForEachLink` starts no link below 1, so
    // the index stays in range.
    const uint32_t before = workPrefix[sweeps.first - 1];
    const uint32_t units = workPrefix[sweeps.first + sweeps.count - 1] - before;
    if (units == 0)
        return;

    constexpr size_t kUnitBytes = BytesOf(CandidateWork::kSlotsPerUnit);
    CandidateWork share;
    share.counts.SetData(all.counts, BytesOf(sweeps.first), BytesOf(sweeps.count));
    // The copied sums still count from the start of the whole list, which is why the batch below
    // carries `before`.
    share.workPrefix.SetData(all.workPrefix, BytesOf(sweeps.first), BytesOf(sweeps.count));
    share.candidates.SetData(all.candidates, before * kUnitBytes, units * kUnitBytes);
    ToolsweepProjection(sweeps, target, room).ProjectBatch(share, {0, sweeps.count - 1, before, units});
}
} // namespace

// The boxes are computed from the elements and tools together, and the links later receive all
// three, so they are replaced as one. Turned material is dropped and has no effect until it is set
// again.
void EnhanceVerticesFromToolsweep::SetToolpath(std::span<const LinearElement> elements, const ToolState& tools)
{
    const ScopedGpuTimer timer("BB", !m_switches.debug);
    m_elements.SetData(elements);
    m_tools = tools;
    m_sweepBoxes = ComputeSweepBoundingBoxes(m_elements, m_tools);
    m_turnedMaterial.reset();
}

void EnhanceVerticesFromToolsweep::SetInitialStock(const InitialStock& stock, const std::optional<AABB>& intersection)
{
    m_material = UploadInitialMaterial(stock);
    m_intersection = intersection;
}

void EnhanceVerticesFromToolsweep::SetParameters(const ElementTypeMasks& types, float tolerance)
{
    m_types = types;
    m_tolerance = tolerance;
    m_turnedMaterial.reset();
}

bool EnhanceVerticesFromToolsweep::CanEnhance(uint64_t count)
{
    // Both the points and the bins of the lookup must fit a storage block at 16 bytes each. A
    // block of 128 MiB allows 8,388,608 of them. The count is tested first, so the narrowing cast
    // sees only values that fit.
    const size_t most = std::min<size_t>(MaxStorageBlockSize() / sizeof(glm::vec4), INT32_MAX);
    return count <= most && NestedBinLookup::CapacityFor(static_cast<uint32_t>(count)) <= most;
}

void EnhanceVerticesFromToolsweep::Enhance(SSBO& points, SSBO& records, uint32_t count, const Extras& extras) const
{
    if (count == 0)
        return;
    if (!CanEnhance(count))
        throw std::length_error("The stock surface is too large for the graphics driver");

    ScopedGpuTimer buildTimer("build RangeQuery tree", !m_switches.debug);
    const RangeQuery query(points, count);
    buildTimer.Stop();

    // Results are kept in the sorted order of the query; `ReverseMap` needs its bins to find the
    // original points again.
    PointProjections found(query.SortedPoints(), query.SortedCount());
    StartFromMaterial(points, count, query, found);
    ForEachLink([&](const LinkSweeps& sweeps) { ProjectOntoLink(sweeps, query, found); });
    // The box already took part in `StartFromMaterial`; it is applied again because the links have
    // changed the projections since.
    if (m_intersection)
        RectifyWithStockIntersection(found, *m_intersection, m_tolerance);

    records.ExpandCapacity(BytesOf<VertexData>(count));
    ReverseMap(found, &query.Bins(), points, records, count, extras);
}

void EnhanceVerticesFromToolsweep::EnhanceWithSweepLists(const SSBO& sweepLists, SSBO& points, SSBO& records,
                                                         SSBO& elementIndices, uint32_t count) const
{
    if (count == 0)
        return;

    // The points keep their own order here, so the later steps get no bins and `ReverseMap` uses
    // no mapping.
    PointProjections found(points, count);
    // Only a mesh makes use of the lists here; other materials are projected onto directly.
    if (const auto* mesh = std::get_if<GpuMesh>(&m_material))
        ProjectOntoTrianglesWithCandidates(found, sweepLists, *mesh, m_tolerance);
    else
        ProjectOntoInitialMaterial(found, m_material, m_tolerance, nullptr);
    if (m_intersection)
        SignedDistancesFromStockIntersect(found, *m_intersection);
    if (m_turnedMaterial)
        m_turnedMaterial->Apply(points, count, nullptr, found);

    // The element being cut counts too: position 7 of 20 elements gives 8 sweeps, 0 to 7.
    const uint32_t sweepCount = std::min(m_position.element, m_elements.Count<LinearElement>()) + 1;
    const CandidateWork work = InvertSweepLists(sweepLists, count, sweepCount);
    // Read back once, so that each link can work out its share on the CPU.
    const std::vector<uint32_t> workPrefix = work.workPrefix.GetData();
    ForEachLink([&](const LinkSweeps& sweeps)
                { ProjectListedCandidates(sweeps, work, workPrefix, found, m_projectionRoom); });

    records.SetCapacity(BytesOf<VertexData>(count));
    ReverseMap(found, nullptr, points, records, count, {.elementIndices = &elementIndices});
}

/// Visits the links that mill and have swept something by now. The first element is a place, not a sweep.
void EnhanceVerticesFromToolsweep::ForEachLink(const std::function<void(const LinkSweeps&)>& visit) const
{
    const uint32_t elementCount = m_elements.Count<LinearElement>();
    // With 12 elements, position 4 gives 5 and any position from 12 on gives 12. One is added only
    // below the element count, so the sum cannot wrap.
    const uint32_t reached = m_position.element < elementCount ? m_position.element + 1 : elementCount;
    for (size_t i = 0; i < m_tools.Links().size(); ++i)
    {
        const Tools::Tool* tool = m_tools.MillingTool(m_tools.Links()[i]);
        const uint32_t first = std::max(m_tools.Links()[i].firstElement, 1u);
        const uint32_t end = m_tools.EndOfLink(i, reached);
        // A link is passed over when it has no milling tool, its profile has no points or its
        // range is empty.
        if (tool && tool->profile.pointCount != 0 && first < end)
            visit({*tool, Tools::ToolShape(*tool), m_elements, m_sweepBoxes, first, end - first, m_position, m_types,
                   m_tolerance});
    }
}

void EnhanceVerticesFromToolsweep::StartFromMaterial(const SSBO& points, uint32_t count, const RangeQuery& query,
                                                     PointProjections& target) const
{
    ScopedGpuTimer materialTimer("Project on initial material", !m_switches.debug);
    // Turned material can stand in for the initial one, but the target still needs a starting
    // state before `Apply` and the links build on it.
    if (m_turnedMaterial && m_turnedMaterial->ReplacesInitialMaterial())
        ProjectOntoNone(target);
    else
        ProjectOntoInitialMaterial(target, m_material, m_tolerance, &query.Bins());
    materialTimer.Stop();

    if (m_intersection)
        SignedDistancesFromStockIntersect(target, *m_intersection);
    if (m_turnedMaterial)
    {
        const ScopedGpuTimer timer("EnhanceFromTurningSweeps");
        m_turnedMaterial->Apply(points, count, &query.Bins(), target);
    }
}

void EnhanceVerticesFromToolsweep::ProjectOntoLink(const LinkSweeps& sweeps, const RangeQuery& query,
                                                   PointProjections& target) const
{
    const bool untimed = !m_switches.debug;
    const std::string label = sweeps.tool.revolved ? "Mill" : "Threading";
    CandidateWork work;
    // Borrows the member's buffer so that its storage is reused from link to link; it is handed
    // back at the end. Two calls on the same object must therefore not overlap.
    std::swap(work.found, m_foundPlaces);
    RRQ crowded;
    {
        const ScopedGpuTimer timer("Counts and PrefixSum", untimed);
        query.Count(sweeps, work);
        // Crowded sweeps are taken out before the work distribution is prepared, so the batches
        // planned from it cover the remaining sweeps.
        if (m_switches.filterCrowded)
            crowded.FilterCrowdedSweeps(work, query.Bins().ElementsPerBin());
        work.PrepareWorkDistribution();
    }
    ScopedGpuTimer planTimer("Calc work distribution", untimed);
    const std::vector<Utils::Batch> batches = Utils::SplitIntoBatches(work.workPrefix.GetData(), kUnitsPerBatch);
    planTimer.Stop();

    ToolsweepProjection projection(sweeps, target, m_projectionRoom);
    // Batches share `work`, so the candidates of one are projected before the next are listed.
    const auto runBatch = [&](const Utils::Batch& batch, const auto& listCandidates)
    {
        ScopedGpuTimer queryTimer("RangeQuery:" + label, untimed);
        listCandidates();
        queryTimer.Stop();
        const ScopedGpuTimer projectTimer("ProjectPoints:" + label, untimed);
        projection.ProjectBatch(work, batch);
    };

    for (const Utils::Batch& batch : batches)
        runBatch(batch, [&] { query.Query(sweeps, batch, work); });

    // The sweeps set aside earlier follow once the ordinary batches are done with `work`, which
    // now takes their counts and indices. They go through the same projection into the same
    // target.
    crowded.Run(query, sweeps, kUnitsPerBatch);
    crowded.ScatterCrowdedCounts(work);
    for (size_t i = 0; i < crowded.Batches().size(); ++i)
        runBatch(crowded.Batches()[i], [&] { crowded.TransformRangesToIndices(work, i); });
    std::swap(work.found, m_foundPlaces);
}

void EnhanceVerticesFromToolsweep::ReverseMap(const PointProjections& found, const NestedBinLookup* bins, SSBO& points,
                                              SSBO& records, uint32_t count, const Extras& extras) const
{
    const ComputeKernel kernel("ReverseMapPoints.comp");
    // Bins are given when the results are in sorted order; without them result i belongs to point
    // i.
    if (bins)
        kernel.BindFrom(4, bins->Mapping());
    kernel.Bind(points, records, found.distances, found.projections)
        .Set("nSortedPoints", found.count)
        .Set("nOriginalPoints", count)
        .Set("UseMapping", bins != nullptr)
        .Set("ReportDistances", extras.reportDistances)
        .Set("maxError", m_tolerance)
        .Dispatch(found.count);
    // Comes after the dispatch because it reads the records that the kernel has just written.
    if (extras.elementIndices)
        Kernels::AdvancedCopy(records, *extras.elementIndices);
}
} // namespace Qrx
