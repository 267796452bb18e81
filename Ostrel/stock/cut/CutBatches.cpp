// Cutting a toolpath in batches, each of which is one dispatch of the cutter's kernel.

#include "Ostrel/host/ErrorList.h"
#include "Ostrel/stock/cut/ToolpathCut.h"
#include "Ostrel/stock/field/TADF.h"
#include "Ostrel/tools/kernels/SweepEstimates.h"

#include <algorithm>
#include <limits>

namespace Ostrel
{
namespace
{

using QRX_API::Toolpath::ElementKind;

/// The clock is read after this much work. A unit of a flat or ball end mill weighs 1.
constexpr std::uint32_t kBudget = 150'000;
constexpr std::uint32_t kDispatchWeight = 128;

/// How far the cutter may get ahead of the parts that are tested behind it.
constexpr std::uint32_t kMostLeadElements = 20;

/// A run of reported elements is cut singly at first, then in batches of this fraction of the run so far.
constexpr std::uint32_t kSingleSteps = 64;

constexpr std::uint32_t kNoLimit = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint32_t kFirstCutColor = 2;
constexpr std::uint32_t kCutColorCount = 6;

std::uint32_t UnitWeight(const GPUTool& tool)
{
    if (tool.IsStandardShape())
        return tool.kind == ToolKind::BullNose ? 2 : 1;
    return tool.profile.sideCount + 1;
}

/// The first of the ascending boundaries beyond the element.
std::uint32_t BoundaryAfter(const std::vector<std::uint32_t>& boundaries, std::uint32_t element)
{
    const auto next = std::ranges::upper_bound(boundaries, element);
    return next == boundaries.end() ? kNoLimit : *next;
}

} // namespace

bool ToolpathCut::CutBatches(const CutContext& context, ToolpathPosition target, Clock::time_point deadline)
{
    if (!AreLinksValid())
        return true;
    UploadTracks();

    std::uint64_t spent = 0;
    while (m_position < target)
    {
        // One budget of work takes a second or more on a loaded software renderer when the parts are tested, so a
        // stop does not wait for it.
        const bool stopped = context.stop.stop_requested();
        if (spent >= kBudget || stopped)
        {
            // Reading the flags waits for the work, so that the clock sees it too.
            CheckLoopBudget(context);
            if (stopped || Clock::now() > deadline)
                return false;
            spent = 0;
        }

        const CutBatch batch = PlanBatch(context, target);
        spent += DispatchBatchPasses(context, batch, 0);
        m_unchecked.push_back(batch);
        m_position = batch.end;
    }
    CheckLoopBudget(context);
    return true;
}

std::uint64_t ToolpathCut::DispatchBatchPasses(const CutContext& context, const CutBatch& batch, std::uint32_t split)
{
    constexpr ProximityMode kPartPasses[] = {ProximityMode::Prefilter, ProximityMode::VariantA, ProximityMode::Contact,
                                             ProximityMode::Range};
    std::uint64_t spent = DispatchBatch(context, batch, kCutterTrack, ProximityMode::Contact, split);
    if (context.includeParts)
        for (const ProximityMode mode : kPartPasses)
            for (const Track track : {kHolderTrack, kShoulderTrack, kShaftTrack, kSpindleTrack})
                spent += DispatchBatch(context, batch, track, mode, split);
    return spent;
}

void ToolpathCut::CheckLoopBudget(const CutContext& context)
{
    // Carving again what is gone changes nothing, so the elements whose work ran out are cut again whole, ever finer,
    // and only those: every other element of the batches was cut whole. The work of an invocation that took one line
    // is the same at the first split, and runs out again, so the retry begins at the second, which cuts each move in
    // two as well.
    constexpr std::uint32_t kFirstRetrySplit = 2;
    std::optional<Qrx::LoopBudget::Overrun> overrun = m_buffers.loopBudget.Read();
    std::vector<CutBatch> left = overrun ? PartsThatRanOut(m_unchecked, *overrun) : std::vector<CutBatch>{};
    m_unchecked.clear();
    for (std::uint32_t split = kFirstRetrySplit; !left.empty() && split <= PassUniforms::kFinestSplit; ++split)
    {
        m_buffers.loopBudget.ArmFrom(left.front().firstElement);
        for (const CutBatch& part : left)
            DispatchBatchPasses(context, part, split);
        overrun = m_buffers.loopBudget.Read();
        left = overrun ? PartsThatRanOut(left, *overrun) : std::vector<CutBatch>{};
    }
    // A tool is refused once, at the first element that no split brought within the budget.
    std::vector<std::uint32_t> refused;
    for (const CutBatch& part : left)
        if (std::ranges::find(refused, part.link.toolIndex) == refused.end())
        {
            refused.push_back(part.link.toolIndex);
            RefuseTool(part, part.firstElement);
        }
    m_buffers.loopBudget.ArmFrom(m_position.element);
}

/// The runs of elements of the batches that ran out, each as a batch of its own.
std::vector<ToolpathCut::CutBatch> ToolpathCut::PartsThatRanOut(const std::vector<CutBatch>& batches,
                                                                const Qrx::LoopBudget::Overrun& overrun)
{
    std::vector<CutBatch> parts;
    for (const CutBatch& batch : batches)
    {
        // A batch that ends partway along an element cuts that part of it too.
        const std::uint32_t end = batch.end.element + (batch.end.fraction > 0.0f ? 1 : 0);
        for (std::uint32_t element = batch.firstElement; element < end;)
        {
            if (!overrun.RanOut(element))
            {
                ++element;
                continue;
            }
            const std::uint32_t first = element;
            while (element < end && overrun.RanOut(element))
                ++element;
            parts.push_back({batch.link, first,
                             element > batch.end.element ? batch.end : ToolpathPosition{element, 0.0f},
                             batch.colorIndex});
        }
    }
    return parts;
}

/// A tool whose work on one line is more than an invocation may run, however finely it is split, would leave material
/// standing without a word. It is left out of the cut instead, and the stock is cut anew without it.
void ToolpathCut::RefuseTool(const CutBatch& batch, std::uint32_t element)
{
    for (std::vector<GPUTool>& tools : m_tools)
        if (batch.link.toolIndex < tools.size())
            tools[batch.link.toolIndex].valid = false;
    m_refused = true;
    AddError("The tool that cuts element " + std::to_string(element) +
             " has a profile or outline too long for the graphics device to sweep along its moves, even split "
             "as finely as the cut splits it; it is left out of the cut");
}

/// A batch begins with the whole of the element at the position, since cutting its first part again changes nothing.
ToolpathCut::CutBatch ToolpathCut::PlanBatch(const CutContext& context, ToolpathPosition target) const
{
    const std::uint32_t first = m_position.element;
    const auto nextLink = LinkAfter(first);
    const ToolLink& link = *std::prev(nextLink);

    std::uint32_t limit = nextLink == m_links.end() ? kNoLimit : nextLink->firstElement;
    if (link.toolIndex < Cutters().size() && first < ElementCount())
    {
        limit = std::min({limit, EndOfTypeRun(context.pass, first), EndOfBudget(context, link, first)});
        if (context.colorByOperation)
            limit = std::min(limit, BoundaryAfter(m_operationEnds, first));
        if (context.includeParts)
            limit = std::min(limit, EndOfLead(link, first));
    }
    return {link, first, limit <= target.element ? ToolpathPosition{limit, 0.0f} : target,
            ColorOf(context, link, first)};
}

/// The elements of a batch race for the material. So those that are reported for meeting it must not share a batch
/// with the feeds that clear their way, nor with each other, or the wrong one would be blamed.
std::uint32_t ToolpathCut::EndOfTypeRun(const PassUniforms& pass, std::uint32_t first) const
{
    const std::uint32_t runStart = *std::prev(std::ranges::upper_bound(m_typeChanges, first));
    const std::uint32_t runEnd = BoundaryAfter(m_typeChanges, first);
    const ElementKind kind = Elements()[runStart].Kind();
    const bool reported = (kind == ElementKind::Rapid && pass.reportRapidMoves) ||
                          (kind == ElementKind::SpindleStopped && pass.reportSpindleStoppedMoves);
    return reported ? std::min(runEnd, first + 1 + (first - runStart) / kSingleSteps) : runEnd;
}

std::uint32_t ToolpathCut::EndOfBudget(const CutContext& context, const ToolLink& link, std::uint32_t first) const
{
    const ElementTrack& track = m_tracks[kCutterTrack];
    const std::uint32_t units = kBudget / UnitWeight(Cutters()[link.toolIndex]);
    const auto beyond = std::lower_bound(track.prefix.begin() + first + 1, track.prefix.end(),
                                         std::uint64_t{track.prefix[first]} + units);
    const auto end = static_cast<std::uint32_t>(beyond - track.prefix.begin());
    if (!link.turning)
        return end;
    return std::min(end, first + 1 + units / TurningToolZShader::UnitsPerElement(context.pass));
}

/// The parts are tested against the stock at the end of the batch, so they cannot see what a later move of the same
/// batch takes away. Only moves that together are short against the cutter may therefore follow the first move whose
/// parts reach the stock; the moves before it test nothing, and may share the batch however long they are.
std::uint32_t ToolpathCut::EndOfLead(const ToolLink& link, std::uint32_t first) const
{
    const std::uint32_t tested = FirstTestedElement(first);
    if (tested >= ElementCount())
        return kNoLimit;

    const auto elements = Elements();
    const std::uint32_t most = std::min(tested + kMostLeadElements, ElementCount());
    float travel = 0.0f;
    for (std::uint32_t i = std::max(tested, 1u); i < most; ++i)
    {
        if (m_tracks[kCutterTrack].UnitsOf(i, i + 1) == 0)
            continue;
        travel += glm::distance(elements[i - 1].position, elements[i].position);
        if (travel > Cutters()[link.toolIndex].widestRadius)
            return std::max(i, tested + 1);
    }
    return most;
}

/// The first element from `first` on where a part other than the cutter has work; the element count where none has.
std::uint32_t ToolpathCut::FirstTestedElement(std::uint32_t first) const
{
    std::uint32_t tested = ElementCount();
    for (std::size_t part = kCutterTrack + 1; part < kTrackCount; ++part)
    {
        const ElementTrack& track = m_tracks[part];
        if (first >= track.prefix.size() || track.UnitsOf(first, ElementCount()) == 0)
            continue;
        // The first prefix beyond the element's own is that of the element after the one with work.
        const auto after = std::upper_bound(track.prefix.begin() + first + 1, track.prefix.end(), track.prefix[first]);
        tested = std::min(tested, static_cast<std::uint32_t>(after - track.prefix.begin()) - 1);
    }
    return tested;
}

std::uint32_t ToolpathCut::ColorOf(const CutContext& context, const ToolLink& link, std::uint32_t first) const
{
    if (context.colorByOperation)
    {
        const auto operation = std::ranges::upper_bound(m_operationEnds, first);
        const auto index = operation == m_operationEnds.end() ? 0 : operation - m_operationEnds.begin();
        return kFirstCutColor + static_cast<std::uint32_t>(index) % kCutColorCount;
    }
    const bool hasSlot = context.colorByTool && link.toolIndex < m_colorSlots.size() &&
                         m_colorSlots[link.toolIndex] < kFirstCutColor + kCutColorCount;
    return hasSlot ? m_colorSlots[link.toolIndex] : kFirstCutColor;
}

std::uint64_t ToolpathCut::DispatchBatch(const CutContext& context, const CutBatch& batch, Track trackIndex,
                                         ProximityMode mode, std::uint32_t split)
{
    if (batch.link.toolIndex >= m_tools[trackIndex].size())
        return 0;
    GPUTool& tool = m_tools[trackIndex][batch.link.toolIndex];
    const ElementTrack& track = m_tracks[trackIndex];
    const bool turning = batch.link.turning && trackIndex == kCutterTrack;

    PassUniforms pass = context.pass;
    pass.cellsPerUnit = track.cellsPerUnit;
    pass.firstElement = batch.firstElement;
    pass.endElement = batch.end.element;
    pass.elementCount = ElementCount();
    pass.runFirstElement = batch.link.firstElement;
    pass.split = split;

    ExtraElement extra;
    if (batch.end.fraction > 0.0f && track.UnitsOf(pass.endElement, pass.endElement + 1) > 0)
    {
        extra = InterpolateElement(Elements()[pass.endElement - 1], Elements()[pass.endElement], batch.end.fraction,
                                   !turning && tool.kind != ToolKind::NonRevolved);
        extra.units = (EstimateMoveCells(tool, extra, turning, pass) + track.cellsPerUnit - 1) / track.cellsPerUnit;
    }

    const std::uint32_t firstUnit = track.UnitsBefore(pass.firstElement);
    const std::uint32_t endUnit = track.UnitsBefore(pass.endElement);
    std::uint64_t units = std::uint64_t{endUnit - firstUnit} + extra.units;
    if (units == 0)
        return 0;

    const PassBuffers buffers{m_buffers.workPrefixes[trackIndex],
                              m_toolpath->buffer,
                              context.field.points,
                              context.field.occupancy,
                              m_buffers.cutBits,
                              m_buffers.contactBits,
                              m_buffers.contactRanges,
                              m_buffers.nearBits,
                              m_buffers.loopBudget};
    tool.PrepareShader(m_shaders, buffers, pass, batch.colorIndex, turning, mode);
    const ExtraElement* partial = extra.units > 0 ? &extra : nullptr;
    if (turning)
    {
        tool.DispatchTurning(m_shaders, firstUnit, endUnit, pass.firstElement, pass.endElement, partial);
        units += std::uint64_t{TurningToolZShader::UnitsPerElement(pass)} * (pass.endElement - pass.firstElement);
    }
    else
        tool.DispatchCut(m_shaders, firstUnit, endUnit, partial);
    return units * UnitWeight(tool) + kDispatchWeight;
}

} // namespace Ostrel
