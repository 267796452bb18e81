#pragma once

#include "Quarrix/Source/engine/QRX_API.h"

#include <array>
#include <mutex>
#include <span>
#include <vector>

namespace Ostrel
{
/// Elements [first, end) of the toolpath.
struct ElementRange
{
    uint32_t first = 0;
    uint32_t end = 0;

    bool operator==(const ElementRange&) const = default;
};

/// Owns a setup's engine and collects the colours of its toolpath elements until the next model is built.
/// The render thread sets the colours while the mesh workers push them, so every member may be called from any thread.
class EngineLink
{
public:
    using ColorTable = std::array<glm::vec4, 8>;

    /// Creates the engine; the view's GL context must be current, here and at destruction.
    explicit EngineLink(const ColorTable& colors);
    ~EngineLink();
    EngineLink(const EngineLink&) = delete;
    EngineLink& operator=(const EngineLink&) = delete;

    QRX_API::EngineHandle Handle() const { return m_handle; }

    /// Sends the elements to the engine and keeps their count.
    void SetToolpathElements(std::span<const QRX_API::Toolpath::LinearElement> elements);

    /// Places the engine on the toolpath and keeps the place.
    void SetToolpathPosition(std::uint32_t element, float fraction);

    /// Whether the engine is placed past the start of a toolpath that it does not have. It would then wait for that
    /// toolpath until the request for a model is cancelled.
    bool AwaitsToolpath();

    void SetColorTable(const ColorTable& colors);
    /// The colour index of uncut material: 0 for a colour of its own, 2 for the plain cut colour.
    void SetColorMode(uint32_t initialColorIndex);
    /// Ascending ranges of elements that take the highlight colour whatever their tool or operation.
    void SetHighlightRanges(std::vector<ElementRange> ranges);
    /// Gives the operations, by the element each ends at, six colours in turn.
    void SetOperationRuns(std::span<const uint32_t> operationEnds, bool disabled, bool byOperation);
    /// Gives each run of elements the colour index of its tool when `byTool` is set, else the plain cut colour.
    void SetToolRuns(std::span<const Qrx::Tools::ToolLink> links, std::span<const uint8_t> toolColorIndices,
                     uint32_t elementCount, bool byTool, bool byOperation);

    /// Hands the colours to the engine if they changed since the last call.
    void PushElementColors();

private:
    const QRX_API::EngineHandle m_handle;

    std::mutex m_mutex;
    bool m_byOperation = false;
    bool m_dirty = false;
    std::vector<ElementRange> m_highlights;
    std::vector<QRX_API::ElementColorRun> m_toolRuns;
    std::vector<QRX_API::ElementColorRun> m_operationRuns;
    uint32_t m_colorMode = 0;
    ColorTable m_colors;
    uint32_t m_elementCount = 0;
    bool m_pastStart = false;
};

/// The base runs up to `elementCount`, with the highlight colour laid over them in the given ranges.
std::vector<QRX_API::ElementColorRun> MergeColorRuns(std::span<const ElementRange> highlights,
                                                     std::span<const QRX_API::ElementColorRun> baseRuns,
                                                     uint32_t elementCount);
} // namespace Ostrel
