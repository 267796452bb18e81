/*
 * Keeps the element colours of one engine and sends them in a single push. The setters store
 * highlights, tool runs, operation runs and the colour table under one mutex and mark them dirty;
 * `PushElementColors` then merges them and hands them over. Toolpath elements and positions go to
 * the engine at once, and only the count and whether the place is past the start are kept. A
 * colour run stores just its end and begins where the run before it ended.
 */
#include "Ostrel/stock/EngineLink.h"

#include <algorithm>
#include <utility>

namespace Ostrel
{
namespace
{
using QRX_API::ElementColorRun;

constexpr uint32_t kHighlightColor = 1;
constexpr uint32_t kPlainCutColor = 2;
// Counted from the plain cut colour, these take indices 2 to 7, the rest of the eight-entry colour
// table.
constexpr uint32_t kOperationColors = 6;
} // namespace

// Highlights must ascend. Base runs (colour 2 to 10, 3 to 20) with a highlight on [5, 8) and 20
// elements give 2 to 5, 1 to 8, 2 to 10, 3 to 20.
std::vector<ElementColorRun> MergeColorRuns(std::span<const ElementRange> highlights,
                                            std::span<const ElementColorRun> baseRuns, uint32_t elementCount)
{
    std::vector<ElementColorRun> merged;
    uint32_t cursor = 0;
    auto base = baseRuns.begin();

    const auto emitBaseRunsUpTo = [&](uint32_t end)
    {
        for (; cursor < end && base != baseRuns.end(); ++base)
        {
            // The run lies wholly under what has been emitted, such as a highlight.
            if (base->endElement <= cursor)
                continue;
            // A run that reaches beyond `end` is cut here, and the return below leaves `base` on
            // it, so that its remainder can follow the highlight.
            cursor = std::min(base->endElement, end);
            merged.push_back({base->colorIndex, cursor});
            if (base->endElement > end)
                return;
        }
        // Without this, elements that no run covers would join the highlight that follows them.
        if (cursor < end)
            merged.push_back({kPlainCutColor, cursor = end});
    };

    for (const ElementRange& range : highlights)
    {
        emitBaseRunsUpTo(range.first);
        // A range that overlaps the one before adds only its new part, and one inside it adds
        // nothing.
        if (range.end > cursor)
            merged.push_back({kHighlightColor, cursor = range.end});
    }
    emitBaseRunsUpTo(elementCount);
    return merged;
}

EngineLink::EngineLink(const ColorTable& colors) : m_handle(QRX_API::CreateEngine()), m_colors(colors) {}

EngineLink::~EngineLink()
{
    QRX_API::DestroyEngine(m_handle);
}

void EngineLink::SetToolpathElements(std::span<const QRX_API::Toolpath::LinearElement> elements)
{
    QRX_API::SetToolpathElements(m_handle, elements);
    const std::lock_guard lock(m_mutex);
    m_elementCount = static_cast<uint32_t>(elements.size());
    m_dirty = true;
}

void EngineLink::SetToolpathPosition(std::uint32_t element, float fraction)
{
    QRX_API::SetToolpathPosition(m_handle, element, fraction);
    const std::lock_guard lock(m_mutex);
    m_pastStart = element > 0 || fraction > 0.0f;
}

bool EngineLink::AwaitsToolpath()
{
    const std::lock_guard lock(m_mutex);
    // A fraction of the first element already counts as past the start.
    return m_elementCount == 0 && m_pastStart;
}

void EngineLink::SetColorTable(const ColorTable& colors)
{
    const std::lock_guard lock(m_mutex);
    m_colors = colors;
    // The run ends at the element count known now; elements beyond it get the plain cut colour in
    // `MergeColorRuns`.
    if (!m_byOperation && m_toolRuns.empty())
        m_toolRuns.push_back({kPlainCutColor, m_elementCount});
    m_dirty = true;
}

void EngineLink::SetColorMode(uint32_t initialColorIndex)
{
    const std::lock_guard lock(m_mutex);
    m_colorMode = initialColorIndex;
    m_dirty = true;
}

void EngineLink::SetHighlightRanges(std::vector<ElementRange> ranges)
{
    const std::lock_guard lock(m_mutex);
    m_highlights = std::move(ranges);
    m_dirty = true;
}

void EngineLink::SetOperationRuns(std::span<const uint32_t> operationEnds, bool disabled, bool byOperation)
{
    const std::lock_guard lock(m_mutex);
    // With nothing to set and nothing to clear, the colour choice stays as it was and no push is
    // caused.
    if (operationEnds.empty() && m_operationRuns.empty())
        return;

    // When disabled, the list stays empty, and `PushElementColors` falls back to the tool runs
    // even if `byOperation` is set.
    m_operationRuns.clear();
    if (!disabled && byOperation)
        for (uint32_t i = 0; i < operationEnds.size(); ++i)
            m_operationRuns.push_back({kPlainCutColor + i % kOperationColors, operationEnds[i]});
    m_byOperation = byOperation;
    m_dirty = true;
}

void EngineLink::SetToolRuns(std::span<const Qrx::Tools::ToolLink> links, std::span<const uint8_t> toolColorIndices,
                             uint32_t elementCount, bool byTool, bool byOperation)
{
    const std::lock_guard lock(m_mutex);
    if (m_toolRuns.empty() && (links.empty() || toolColorIndices.empty()))
        return;

    m_toolRuns.clear();
    uint32_t color = kPlainCutColor;
    if (byTool && !toolColorIndices.empty())
    {
        // Elements before the first link get colour 0. Each link closes the run of the tool before
        // it: links at 0 (colour 3) and 40 (colour 5) with 100 elements give 3 to 40 and 5 to 100.
        color = 0;
        for (const Qrx::Tools::ToolLink& link : links)
        {
            if (link.firstElement != 0)
                m_toolRuns.push_back({color, link.firstElement});
            // A tool without an entry keeps the colour of the one before it.
            if (link.toolIndex < toolColorIndices.size())
                color = toolColorIndices[link.toolIndex];
        }
    }
    m_toolRuns.push_back({color, elementCount});
    m_byOperation = byOperation;
    m_dirty = true;
}

void EngineLink::PushElementColors()
{
    const std::lock_guard lock(m_mutex);
    // The flag is read and cleared under the lock, so a change made after this push marks the
    // colours dirty again.
    if (!std::exchange(m_dirty, false))
        return;

    // Without operation runs the tool runs decide.
    const auto& baseRuns = m_byOperation && !m_operationRuns.empty() ? m_operationRuns : m_toolRuns;
    // The lock is still held here, so pushes from several threads reach the engine one at a time,
    // each with a consistent set of colours.
    QRX_API::SetElementColors(m_handle, MergeColorRuns(m_highlights, baseRuns, m_elementCount), m_colors, m_colorMode);
}
} // namespace Ostrel
