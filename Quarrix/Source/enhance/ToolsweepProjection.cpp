#include "Quarrix/Source/enhance/ToolsweepProjection.h"

#include "Quarrix/Source/gl/Diagnostics.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>

namespace Qrx
{
namespace
{
constexpr GLuint kProfileBinding = 8;
constexpr GLuint kUnitSweepsBinding = 9;
constexpr GLuint kResumedSearchesBinding = 10;
constexpr GLuint kPausedSearchesBinding = 12;

std::string_view KernelFor(const Tools::Tool& tool)
{
    if (!tool.revolved)
        return "ProjectPointsOntoToolsweepThreading.comp";
    return tool.convex ? "ProjectPointsOntoToolsweep.comp" : "ProjectPointsOntoToolsweep2.comp";
}
} // namespace

ToolsweepProjection::ToolsweepProjection(const LinkSweeps& sweeps, PointProjections& target, Room& room)
    : m_sweeps(sweeps), m_target(target), m_room(room)
{
    m_profile.SetDataRaw(sweeps.tool.profile);
    std::vector<glm::vec2> slots;
    for (const Polygon2D& piece : sweeps.shape.pieces)
    {
        slots.emplace_back(static_cast<float>(piece.size()), 0.0f);
        slots.insert(slots.end(), piece.begin(), piece.end());
    }
    m_pieceSlots = static_cast<uint32_t>(slots.size());
    slots.resize(slots.size() + slots.size() % 2);
    for (size_t i = 0; i < slots.size(); i += 2)
        m_pieces.emplace_back(slots[i], slots[i + 1]);
}

ComputeKernel ToolsweepProjection::BatchKernel(std::string_view file, const CandidateWork& work,
                                               const Utils::Batch& batch) const
{
    const ComputeKernel kernel = ComputeKernel(file);
    const std::vector<glm::vec4>& chunks = m_sweeps.shape.surfaceChunks;
    kernel.Set("surfaceChunkCount", static_cast<uint32_t>(chunks.size()));
    if (!chunks.empty())
        kernel.Set("surfaceChunks", std::span<const glm::vec4>(chunks));
    return kernel
        .Bind(m_target.points, m_sweeps.elements, work.workPrefix, work.candidates, m_target.distances, work.counts,
              m_target.projections, m_room.results)
        .Set("firstSweepIndexAbsolute", m_sweeps.first + batch.first)
        .Set("firstSweepIndexRelative", batch.first)
        .Set("numSweepsInBatch", batch.last - batch.first + 1)
        .Set("lastPrefixOfPreviousBatch", batch.prefix)
        .Set("nUnitsInBatch", batch.count)
        .Set("maxError", m_sweeps.tolerance)
        .BindFrom(kUnitSweepsBinding, m_room.unitSweeps);
}

void ToolsweepProjection::ProjectBatch(const CandidateWork& work, const Utils::Batch& batch)
{
    m_room.results.ExpandCapacity(BytesOf<glm::uvec2>(batch.count) * CandidateWork::kSlotsPerUnit);
    const uint32_t sweepsInBatch = batch.last - batch.first + 1;
    m_room.unitSweeps.ExpandCapacity(BytesOf(batch.count));
    ComputeKernel("MapUnitsToSweeps.comp")
        .Bind(work.workPrefix, m_room.unitSweeps)
        .Set("firstSweepIndexRelative", batch.first)
        .Set("numSweepsInBatch", sweepsInBatch)
        .Set("lastPrefixOfPreviousBatch", batch.prefix)
        .Dispatch(sweepsInBatch);

    const ComputeKernel project = BatchKernel(KernelFor(m_sweeps.tool), work, batch);
    project.BindFrom(kProfileBinding, m_profile)
        .Set("surfaceSegments", m_sweeps.shape.surfaceSegments)
        .Set("outlineSense", m_sweeps.shape.sense)
        .Set("finalSweep", m_sweeps.position.element)
        .Set("finalSweepFraction", m_sweeps.position.fraction)
        .Set("ValidElementTypes", m_sweeps.types.valid)
        .Set("toolConvex", m_sweeps.tool.convex)
        .Set("linkSweeps", glm::uvec2(m_sweeps.first, m_sweeps.first + m_sweeps.count - 1))
        .Set("pieceSlots", m_pieceSlots);
    if (!m_pieces.empty())
        project.Set("pieces", std::span<const glm::vec4>(m_pieces));
    const ComputeKernel apply = BatchKernel("ProjectPointsOntoToolsweepApply.comp", work, batch);
    apply.Set("collisionTypes", m_sweeps.types.collision);

    const auto arm = [&]
    {
        m_room.loopBudget.Arm();
        m_room.loopBudget.Bind();
        ClearPausedSearches();
        m_room.resumedSearches.BindShaderLayout(kResumedSearchesBinding);
        m_room.pausedSearches.BindShaderLayout(kPausedSearchesBinding);
    };
    const auto measure = [&](uint32_t shares, bool pausedOnly)
    {
        arm();
        project.Set("ResumedSearches", 0u).Set("PausedOnly", pausedOnly).Set("SlotShares", shares);
        for (uint32_t share = 0; share < shares; ++share)
            project.Set("SlotShare", share).DispatchGroups(batch.count);
        return m_room.loopBudget.Read();
    };
    uint32_t stuck = 0, firstStuck = LoopBudget::kNone;
    const auto resume = [&](uint32_t searches)
    {
        m_room.resumedSearches.Swap(m_room.pausedSearches);
        arm();
        project.Set("ResumedSearches", searches).DispatchGroups(searches);
        const PausedSearches paused = ReadPausedSearches();
        stuck += paused.stuck;
        firstStuck = std::min(firstStuck, paused.firstStuckElement);
        return paused.count;
    };

    // Measuring again what was measured whole changes nothing: each point keeps the nearest surface either way, and
    // of surfaces that coincide the same one. So a batch that ran out is measured again with one candidate an
    // invocation, unless that is how it was measured, and a search that runs out then is paused where it stands. A
    // driver may stop the loops of invocations that run in step once they loop as often together as it allows,
    // however little each of them spends; so each paused search is taken up again in a group of its own, with a whole
    // budget, for as long as it goes on. One that goes no further in a whole budget keeps the surface found before it.
    const uint32_t oneEach = Utils::DivideRoundingUp(CandidateWork::kSlotsPerUnit, project.LocalSize().x);
    std::optional<LoopBudget::Overrun> left = measure(1, false);
    if (left && oneEach > 1)
        left = measure(oneEach, false);
    PausedSearches paused = left ? ReadPausedSearches() : PausedSearches{};
    while (paused.count > 0)
    {
        for (uint32_t searches = std::min(paused.count, kPausedSearchRoom); searches > 0;)
            searches = resume(searches);
        // A search that found no room in the list is marked in its slot alone, which is measured again once the list
        // is empty.
        if (paused.count <= kPausedSearchRoom)
            break;
        measure(oneEach, true);
        paused = ReadPausedSearches();
    }
    for (const bool firstPhase : {true, false})
        apply.Set("firstPhase", firstPhase).DispatchGroups(batch.count);

    if (stuck > 0 && m_room.namedSweeps.insert(firstStuck).second)
        ReportError("The surface of the stock near the sweep of element " + std::to_string(firstStuck) +
                    " is left where the grid puts it, at " + std::to_string(stuck) +
                    " points when first measured: the tool's outline is too long for the graphics device to measure "
                    "the sweep there");
}

void ToolsweepProjection::ClearPausedSearches()
{
    constexpr size_t kListBytes = sizeof(PausedSearches) + sizeof(PausedSearch) * kPausedSearchRoom;
    m_room.pausedSearches.ExpandCapacity(kListBytes);
    m_room.resumedSearches.ExpandCapacity(kListBytes);
    constexpr size_t kWord = sizeof(uint32_t);
    m_room.pausedSearches.Clear(0u, offsetof(PausedSearches, count) / kWord, 2);
    m_room.pausedSearches.Clear(LoopBudget::kNone, offsetof(PausedSearches, firstStuckElement) / kWord, 1);
}

ToolsweepProjection::PausedSearches ToolsweepProjection::ReadPausedSearches() const
{
    std::vector<PausedSearches> header;
    m_room.pausedSearches.GetData(header, 1);
    return header.front();
}
} // namespace Qrx
