/*
 * Draws a toolpath from vertices uploaded once, choosing at draw time which of them to show. The
 * setters for path and vectors also keep the move of each vertex on the CPU, and ShownSpans
 * searches those lists to turn visible ranges and playback into vertex spans. Playback and
 * visibility can therefore change without a new upload. Draw and PickPoint both use these spans,
 * which keeps picking in step with playback. DrawHighlights belongs after Draw, because it paints
 * over the picture.
 */
#include "Ostrel/toolpath/ToolpathRenderer.h"

#include "Ostrel/camera/Camera.h"
#include "Ostrel/host/ColorTheme.h"

#include <algorithm>

namespace Ostrel
{
namespace
{

constexpr float kHighlightWidth = 5.0f;
constexpr float kDimmedAlpha = 0.5f;

/// Paths and vectors both start their vertices with a position and a colour code.
template <class Vertex>
void Upload(Qrx::VertexArray& array, std::span<const Vertex> vertices)
{
    array.Bind();
    // An array without an upload has no buffer yet, and one assigned from {} has lost it, so an
    // empty one is made first.
    if (!array.GetVertexBuffer())
        array.SetVertexBuffer(nullptr, 0);
    Qrx::VertexBuffer& buffer = *array.GetVertexBuffer();
    buffer.UpdateData(vertices);
    array.LinkAttribute(buffer, 0, 3, GL_FLOAT, sizeof(Vertex), offsetof(Vertex, position));
    array.LinkAttribute(buffer, 1, 1, GL_FLOAT, sizeof(Vertex), offsetof(Vertex, colourCode));
    if constexpr (std::is_same_v<Vertex, ToolpathVertex>)
        array.LinkAttribute(buffer, 2, 1, GL_INT, sizeof(Vertex), offsetof(Vertex, move));
    array.Unbind();
}

// A binary search, so vertexMoves must ascend. For {0, 1, 1, 2}, move 1 gives 1 here and 3 from
// VerticesUpTo.
std::uint32_t VerticesBefore(const std::vector<std::uint32_t>& vertexMoves, std::uint32_t move)
{
    return static_cast<std::uint32_t>(std::ranges::lower_bound(vertexMoves, move) - vertexMoves.begin());
}

std::uint32_t VerticesUpTo(const std::vector<std::uint32_t>& vertexMoves, std::uint32_t move)
{
    return static_cast<std::uint32_t>(std::ranges::upper_bound(vertexMoves, move) - vertexMoves.begin());
}

/// The first vertex of the group in which the move ends.
std::uint32_t EndVertex(const std::vector<std::uint32_t>& vertexMoves, std::uint32_t move, std::uint32_t groupSize)
{
    // The max keeps the unsigned subtraction from wrapping when no vertex belongs to the move or
    // an earlier one. With {0, 0, 1, 1} and groups of two, move 1 gives 4 - 2 = 2.
    return std::max(VerticesUpTo(vertexMoves, move), groupSize) - groupSize;
}

} // namespace

ToolpathRenderer::ToolpathRenderer()
    : m_lineProgram(ProgramCache::GetGraphicsProgram("toolpath.vert", "toolpath.frag")),
      m_pointProgram(ProgramCache::GetGraphicsProgram("toolpath.vert", "toolpathPoints.frag")),
      m_vectorProgram(ProgramCache::GetGraphicsProgram("toolpathVectors.vert", "toolpathVectors.frag"))
{
}

void ToolpathRenderer::SetPathVertices(std::span<const ToolpathVertex> vertices)
{
    // Entry i must stay the move of vertex i in m_path, because ShownSpans hands positions in this
    // list to glDrawArrays.
    m_pathMoves.resize(vertices.size());
    std::ranges::transform(vertices, m_pathMoves.begin(), &ToolpathVertex::move);
    m_path = {}; // A smaller toolpath gives the memory of a larger one back.
    Upload(m_path, vertices);
    pathBuilt = true;
}

void ToolpathRenderer::SetVectorVertices(ToolVectors vectors)
{
    m_vectorMoves = std::move(vectors.moves);
    m_vectors = {};
    Upload<ToolVectorVertex>(m_vectors, vectors.vertices);
    vectorsBuilt = true;
}

void ToolpathRenderer::SetHighlightVertices(std::span<const ToolpathVertex> vertices)
{
    m_highlightCount = static_cast<std::uint32_t>(vertices.size());
    Upload(m_highlight, vertices);
}

std::vector<ToolpathRenderer::VertexSpan> ToolpathRenderer::ShownSpans(GLenum mode) const
{
    const bool pairs = mode == GL_LINES;
    const std::vector<std::uint32_t>& vertexMoves = pairs ? m_vectorMoves : m_pathMoves;
    // Without dimming, the first move shows only by its end vertex. Path moves {0, 1, 1, 2, 3}
    // with playback from 1 to 2 give playedFirst 2 and playedEnd 4, so the strip is vertices 2 and
    // 3, the line of move 2.
    const std::uint32_t playedFirst =
        m_playback.dimRest ? 0 : EndVertex(vertexMoves, m_playback.firstMove, pairs ? 2 : 1);
    const std::uint32_t playedEnd = VerticesUpTo(vertexMoves, m_playback.lastMove);

    // A strip starts at the vertex before its first, where its first move does.
    const auto start = [&](std::uint32_t vertex) { return mode == GL_LINE_STRIP && vertex > 0 ? vertex - 1 : vertex; };

    std::vector<VertexSpan> spans;
    for (const MoveRange& range : m_visible)
    {
        const std::uint32_t first = VerticesBefore(vertexMoves, range.first);
        const std::uint32_t end = VerticesBefore(vertexMoves, range.end);
        if (first >= playedEnd)
            continue;
        spans.push_back({std::max(start(first), playedFirst), std::min(end, playedEnd), false});
        if (m_playback.dimRest && playedEnd < end)
            spans.push_back({start(playedEnd), end, true});
    }
    // A range that ends before playedFirst leaves first above end, and end - first would wrap to a
    // huge count.
    std::erase_if(spans, [](const VertexSpan& span) { return span.first >= span.end; });
    return spans;
}

void ToolpathRenderer::Draw(const Camera& camera, const ToolpathSizes& sizes) const
{
    if (m_pathMoves.empty())
        return;

    glLineWidth(flags.thickLines ? sizes.lineWidthLarge : sizes.lineWidth);
    DrawSpans(m_lineProgram, camera, m_path, GL_LINE_STRIP, ShownSpans(GL_LINE_STRIP));
    if (flags.points)
    {
        glPointSize(flags.largePoints ? sizes.pointSizeLarge : sizes.pointSize);
        DrawSpans(m_pointProgram, camera, m_path, GL_POINTS, ShownSpans(GL_POINTS));
    }
    if (flags.toolVectors)
        DrawSpans(m_vectorProgram, camera, m_vectors, GL_LINES, ShownSpans(GL_LINES));
    glLineWidth(1.0f);
}

void ToolpathRenderer::DrawHighlights(const Camera& camera)
{
    if (flags.highlightMove)
    {
        // Without the depth test the highlight shows through whatever lies in front of it. The
        // test must come back on for later drawing.
        glDisable(GL_DEPTH_TEST);
        glLineWidth(kHighlightWidth);
        DrawSpans(m_lineProgram, camera, m_highlight, GL_LINE_STRIP,
                  std::array{VertexSpan{0, m_highlightCount, false}});
        glLineWidth(1.0f);
        glEnable(GL_DEPTH_TEST);
    }

    selection.model = model;
    selection.Draw(camera, flags.rapids, flags.feeds);
}

bool ToolpathRenderer::PickPoint(const Camera& camera, int x, int y)
{
    std::vector<SelectionRenderer::VertexRange> ranges;
    // Spans hold an end, the picker takes a count: 5 to 9 becomes first 5, count 4. The dimmed
    // flag is dropped, so dimmed points can be picked too.
    for (const VertexSpan& span : ShownSpans(GL_POINTS))
        ranges.push_back({span.first, span.end - span.first});
    selection.model = model;
    return selection.PickPoint(camera, x, y, m_path, ranges);
}

void ToolpathRenderer::DrawSpans(const ShaderProgram& program, const Camera& camera, const Qrx::VertexArray& array,
                                 GLenum mode, std::span<const VertexSpan> spans) const
{
    if (spans.empty() || !program.Use())
        return;

    camera.ApplyCamMatrix(program);
    program.Set("model", model);
    array.Bind();
    for (const VertexSpan& span : spans)
    {
        // Dimming differs between spans, so the colours are set for each; camera and model hold
        // for all.
        SetColorUniforms(program, span.dimmed);
        glDrawArrays(mode, static_cast<GLint>(span.first), static_cast<GLsizei>(span.end - span.first));
    }
    array.Unbind();
}

void ToolpathRenderer::SetColorUniforms(const ShaderProgram& program, bool dim) const
{
    const auto set = [&](std::string_view uniform, glm::vec4 color, bool shown = true)
    {
        // The colour is a copy, so the theme keeps its alpha; 0.8 becomes 0.4 when dimmed. A
        // hidden kind gets all zeros, since its vertices stay in the draw call.
        color.a *= dim ? kDimmedAlpha : 1.0f;
        program.Set(uniform, shown ? color : glm::vec4(0.0f));
    };

    const ColorTheme theme = CurrentTheme();
    set("ColorCut", theme.toolpathCut, flags.feeds);
    set("ColorArc", flags.arcColor ? theme.toolpathArc : theme.toolpathCut, flags.feeds);
    set("ColorRapid", theme.toolpathRapid, flags.rapids);
    set("ColorPoint", theme.toolpathPoint);
    set("ColorVector", theme.toolpathVector);
}

} // namespace Ostrel
