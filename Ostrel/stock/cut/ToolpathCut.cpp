// The job of a cut, its work estimates and its results. CutBatches.cpp runs it.

#include "Ostrel/stock/cut/ToolpathCut.h"

#include "Ostrel/tools/ToolRecord.h"
#include "Ostrel/tools/kernels/SweepEstimates.h"

#include <algorithm>

namespace Ostrel
{

using QRX_API::Toolpath::ElementKind;
using QRX_API::Toolpath::LinearElement;

ExtraElement InterpolateElement(const LinearElement& from, const LinearElement& to, float fraction,
                                bool interpolateAxis)
{
    ExtraElement move;
    move.start = from.position;
    move.end = glm::mix(from.position, to.position, fraction);
    // The orientation of an arc header is not used; the move then keeps the orientation of its end
    // throughout.
    move.startOrientation = from.IsArcHeader() ? to.orientation : from.orientation;
    move.endOrientation = to.orientation;
    move.code = to.code;
    move.fraction = fraction;
    if (interpolateAxis)
    {
        const glm::vec3 endAxis = glm::normalize(ToolAxis(move.endOrientation));
        glm::vec3 startAxis = glm::normalize(ToolAxis(move.startOrientation));
        // Between nearly opposite axes the blend would pass close to zero length and lose its
        // direction, so the move takes the end axis throughout. The negated test also catches a
        // NaN from a start axis of no length.
        if (!(glm::dot(startAxis, endAxis) > -kParallelCosine))
            startAxis = endAxis;
        move.startOrientation = {startAxis, 1.0f};
        // The blend is linear and not normalized: at fraction 0.25 it is three quarters of the
        // start axis and one quarter of the end axis.
        move.endOrientation = {startAxis + fraction * (endAxis - startAxis), 1.0f};
    }
    return move;
}

// Clearing the links makes the job invalid until `SetToolLinks` and `RebuildTracks` have run for
// the new table. Without `allParts` the tracks other than the cutter's have no tools, and
// `BuildTrack` gives them empty tracks.
void ToolpathCut::SetTools(const std::vector<ToolRecord>& tools, bool allParts)
{
    constexpr std::pair<Track, ToolPart> kNonCuttingParts[] = {
        {kHolderTrack, ToolPart::Holder}, {kShaftTrack, ToolPart::Shaft}, {kShoulderTrack, ToolPart::Shoulder}};

    m_links.clear();
    m_tools = {};
    for (const ToolRecord& tool : tools)
    {
        m_tools[kCutterTrack].emplace_back().SetFromToolRecord(tool, ToolPart::Cutter);
        if (!allParts)
            continue;

        for (const auto& [track, part] : kNonCuttingParts)
            m_tools[track].emplace_back().SetFromToolRecord(tool, part);
        // A tool without a usable spindle section still gets an entry, because one tool index must
        // mean the same tool in every track.
        GPUTool& spindle = m_tools[kSpindleTrack].emplace_back();
        if (tool.extraSection.segments.size() > 1)
            spindle.SetFromToolSection(tool.extraSection, {}, PartIndex::Spindle, true);
    }
}

void ToolpathCut::SetCutter(GPUTool cutter)
{
    m_links.clear();
    m_tools = {};
    m_tools[kCutterTrack].push_back(std::move(cutter));
}

// Needs a cutter to be there, since `front` of an empty list is undefined. The cutter is moved out
// before the table is emptied.
GPUTool ToolpathCut::TakeCutter()
{
    GPUTool cutter = std::move(m_tools[kCutterTrack].front());
    m_links.clear();
    m_tools = {};
    return cutter;
}

void ToolpathCut::SetToolpath(std::shared_ptr<const Toolpath::GPUToolpath> toolpath)
{
    m_links.clear();
    m_toolpath = std::move(toolpath);
}

std::span<const LinearElement> ToolpathCut::Elements() const
{
    return m_toolpath ? std::span(m_toolpath->elements) : std::span<const LinearElement>();
}

// Joins neighbouring elements with the same tool and turning bit into one link. Tools 0, 0, 1, 1
// with turning bits 0, 0, 0, 1 give links that start at elements 0, 2 and 3.
bool ToolpathCut::SetToolLinks(const std::vector<std::uint16_t>& toolIndices, const std::vector<bool>& turningBits,
                               std::vector<std::uint8_t> colorSlots)
{
    const std::uint32_t count = ElementCount();
    if (count == 0 || toolIndices.size() != count || turningBits.size() != count)
        return false;

    m_links.clear();
    for (std::uint32_t element = 0; element < count; ++element)
    {
        const ToolLink link{element, toolIndices[element], turningBits[element]};
        // Element 0 must be tested first: the list is still empty there, and `back` would be
        // undefined.
        if (element == 0 || link.toolIndex != m_links.back().toolIndex || link.turning != m_links.back().turning)
            m_links.push_back(link);
    }
    m_colorSlots = std::move(colorSlots);
    return true;
}

// The link that holds the element is the one before the result. With links from 0, 2 and 3,
// element 2 yields the link from 3. As the first link starts at 0, there is always one before it
// while the links are valid.
std::vector<ToolpathCut::ToolLink>::const_iterator ToolpathCut::LinkAfter(std::uint32_t element) const
{
    return std::ranges::upper_bound(m_links, element, {}, &ToolLink::firstElement);
}

void ToolpathCut::RebuildTracks(const PassUniforms& pass)
{
    for (std::size_t track = 0; track < kTrackCount; ++track)
        m_tracks[track] = BuildTrack(static_cast<Track>(track), pass);
    // Must follow the loop, because it reads the units of the new cutter track.
    RebuildTypeChanges();
    m_tracksUploaded = false;
}

ElementTrack ToolpathCut::BuildTrack(Track track, const PassUniforms& pass) const
{
    constexpr std::size_t kLeastParallelElements = 20000;

    const std::vector<GPUTool>& tools = m_tools[track];
    if (!AreLinksValid() || tools.empty())
        return {};

    const std::span<const LinearElement> elements = Elements();
    std::vector<std::uint32_t> costs(elements.size());
#pragma omp parallel for schedule(static) if (elements.size() >= kLeastParallelElements)
    // A move runs from the element before to this one, so element 0 has none and its cost stays 0.
    // Each pass writes only its own cost, which lets the loop run in parallel.
    for (std::uint32_t i = 1; i < elements.size(); ++i)
    {
        const ToolLink& link = *std::prev(LinkAfter(i));
        const ElementKind kind = elements[i].Kind();
        // A non-cutting move costs the cutter nothing, but the other parts can still meet the
        // stock on it. A jump costs no part anything.
        const bool idle = kind == ElementKind::Jump || (kind == ElementKind::NonCutting && track == kCutterTrack);
        if (!idle && link.toolIndex < tools.size())
            costs[i] =
                EstimateMoveCells(tools[link.toolIndex], InterpolateElement(elements[i - 1], elements[i], 1.0f, false),
                                  link.turning, pass);
    }
    return BuildWorkPrefix(std::move(costs));
}

// Elements without cutter work do not break a run: a jump between two cuts of the same kind adds
// no entry. Element 0 is always the first entry, whatever its work.
void ToolpathCut::RebuildTypeChanges()
{
    const std::span<const LinearElement> elements = Elements();
    m_typeChanges = {0};
    for (std::uint32_t i = 1; i < elements.size(); ++i)
        if (m_tracks[kCutterTrack].UnitsOf(i, i + 1) > 0 && elements[i].Kind() != elements[m_typeChanges.back()].Kind())
            m_typeChanges.push_back(i);
}

// Uploads once after each `RebuildTracks`. The upload also clears the results, so repeating it
// would lose what the cut has found.
void ToolpathCut::UploadTracks()
{
    if (!std::exchange(m_tracksUploaded, true))
        m_buffers.SetSweepSizes(m_tracks);
}

bool ToolpathCut::HasWorkBetween(ToolpathPosition a, ToolpathPosition b, bool includeParts) const
{
    const auto first = std::min(a.element, b.element), last = std::max(a.element, b.element);
    // The last element counts too, because a position may lie part of the way along the move that
    // ends at it. From element 5 at 0 to element 5 at 0.5, the units of element 5 are tested.
    const auto hasWork = [&](const ElementTrack& track) { return track.UnitsOf(first, last + 1) > 0; };
    // The cutter's track is the first, so a span of one leaves the other parts out.
    return a != b && std::ranges::any_of(std::span(m_tracks).first(includeParts ? m_tracks.size() : 1), hasWork);
}

// Batches still unchecked are dropped together with the loop budget's flags they wait for. Links
// and tracks stay, and so does a refusal not yet taken.
void ToolpathCut::Restart()
{
    m_position = {};
    m_unchecked.clear();
    m_buffers.ClearResults();
}

CutElementLists ToolpathCut::ReadCutElementLists() const
{
    // Until the tracks are uploaded the results are not even sized, and sizing them would clear them: nothing found.
    CutElementLists lists;
    if (!AreLinksValid() || !m_tracksUploaded)
        return lists;

    for (const std::uint32_t index : CollectSetBits(m_buffers.cutBits.GetData()))
    {
        // Bits are numbered by element, so an index leads straight to its element. Bits of other
        // kinds than the two below are left out of the lists.
        const LinearElement& element = Elements()[index];
        if (element.Kind() == ElementKind::SpindleStopped)
            lists.spindleStopped.push_back(index);
        else if (element.Kind() == ElementKind::Rapid)
            (element.IsMarked() ? lists.flaggedRapids : lists.rapids).push_back(index);
    }
    return lists;
}

PartContacts ToolpathCut::ReadPartContacts() const
{
    if (!m_tracksUploaded)
        return {};

    const std::vector<std::uint32_t> bits = m_buffers.contactBits.GetData();
    // Without any contact the ranges hold nothing of use, and the second read from the GPU is
    // spared.
    if (std::ranges::all_of(bits, [](std::uint32_t word) { return word == 0; }))
        return {};
    return DecodePartContacts(bits, m_buffers.contactRanges.GetData());
}

} // namespace Ostrel
