#include "Quarrix/Source/enhance/ToolsweepProjection.h"

#include "Quarrix/Source/gl/Diagnostics.h"

#include <optional>
#include <string>

namespace Qrx
{
namespace
{
constexpr GLuint kProfileBinding = 8;
constexpr GLuint kUnitSweepsBinding = 9;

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
    const auto measure = [&](uint32_t shares)
    {
        m_room.loopBudget.Arm();
        m_room.loopBudget.Bind();
        project.Set("SlotShares", shares);
        for (uint32_t share = 0; share < shares; ++share)
            project.Set("SlotShare", share).DispatchGroups(batch.count);
        for (const bool firstPhase : {true, false})
            apply.Set("firstPhase", firstPhase).DispatchGroups(batch.count);
        return m_room.loopBudget.Read();
    };

    // Measuring again what was measured whole changes nothing: each point keeps the nearest surface either way, and
    // of surfaces that coincide the same one. So the batch is measured again with one candidate an invocation, unless
    // that is how it was measured. A driver may stop the loops of invocations that run in step once they loop as often
    // together as it allows, however little each of them spends; what is stopped even so is measured once more, one
    // candidate a group at a time. A candidate that runs out then keeps the surface found before it.
    std::optional<LoopBudget::Overrun> left = measure(1);
    const uint32_t slotsPerInvocation = Utils::DivideRoundingUp(CandidateWork::kSlotsPerUnit, project.LocalSize().x);
    uint32_t measuredIn = 1;
    for (const uint32_t shares : {slotsPerInvocation, CandidateWork::kSlotsPerUnit})
        if (left && shares > measuredIn)
        {
            left = measure(shares);
            measuredIn = shares;
        }
    if (left && m_room.namedSweeps.insert(left->element).second)
        ReportError("The surface of the stock near the sweep of element " + std::to_string(left->element) +
                    " is left where the grid puts it, at " + std::to_string(left->invocations) +
                    " points when first measured: the tool's outline is too long for the graphics device to measure "
                    "the sweep there");
}
} // namespace Qrx
