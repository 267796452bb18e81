#pragma once

#include "Ostrel/camera/SelectionRenderer.h"
#include "Ostrel/host/ProgramCache.h"
#include "Ostrel/toolpath/ToolpathData.h"
#include "Quarrix/Source/gl/VertexArray.h"

namespace Ostrel
{

class Camera;

/// The moves that playback shows, both ends included.
struct PlaybackRange
{
    std::uint32_t firstMove = 0;
    std::uint32_t lastMove = 0;
    bool dimRest = false; ///< The moves after the last are drawn dimmed instead of being left out.

    bool operator==(const PlaybackRange&) const = default;
};

/// What of the toolpath is drawn, and how.
struct ToolpathDisplayFlags
{
    bool rapids = true;
    bool feeds = true;
    bool points = false;
    bool largePoints = false;
    bool highlightMove = false;
    bool arcColor = false; ///< Arcs have a colour of their own.
    bool toolVectors = false;
    bool thickLines = false;

    bool operator==(const ToolpathDisplayFlags&) const = default;
};

/// In pixels.
struct ToolpathSizes
{
    float lineWidth = 1.0f;
    float lineWidthLarge = 2.0f;
    float pointSize = 4.0f;
    float pointSizeLarge = 7.0f;
};

/// Draws the toolpath as lines, points and tool vectors, limited to the visible operations and the playback range, in
/// the colours of the current theme. Its fields may be written under the view's lock; all else needs the GL context.
class ToolpathRenderer
{
public:
    ToolpathRenderer();

    void SetPathVertices(std::span<const ToolpathVertex> vertices);
    void SetVectorVertices(ToolVectors vectors);
    void SetHighlightVertices(std::span<const ToolpathVertex> vertices);

    /// Both are kept as moves, so they hold for the path and the vectors, and outlive new vertices.
    void SetPlaybackRange(const PlaybackRange& range) { m_playback = range; }
    void SetVisibleRanges(std::vector<MoveRange> ranges) { m_visible = std::move(ranges); }

    void Draw(const Camera& camera, const ToolpathSizes& sizes) const;

    /// Draws the highlighted move, if that is switched on, and the picked point, over everything else.
    void DrawHighlights(const Camera& camera);

    /// Looks for a drawn point at window pixel (x, y); see SelectionRenderer::PickPoint.
    bool PickPoint(const Camera& camera, int x, int y);

    /// Whether the flags differ from those at the last call.
    bool TakeChanged() { return std::exchange(m_reportedFlags, flags) != flags; }

    ToolpathDisplayFlags flags;
    glm::mat4 model{1.0f};
    SelectionRenderer selection;

    /// Cleared by the view when it gets a new toolpath, set when the vertices are handed over.
    bool pathBuilt = true;
    bool vectorsBuilt = true;

private:
    /// Vertices from `first` up to, not including, `end`.
    struct VertexSpan
    {
        std::uint32_t first;
        std::uint32_t end;
        bool dimmed;
    };

    /// What is drawn of the path, for GL_LINE_STRIP and GL_POINTS, or of the vectors, for GL_LINES.
    std::vector<VertexSpan> ShownSpans(GLenum mode) const;
    void DrawSpans(const ShaderProgram& program, const Camera& camera, const Qrx::VertexArray& array, GLenum mode,
                   std::span<const VertexSpan> spans) const;
    void SetColorUniforms(const ShaderProgram& program, bool dim) const;

    ShaderProgram m_lineProgram;
    ShaderProgram m_pointProgram;
    ShaderProgram m_vectorProgram;

    Qrx::VertexArray m_path;
    Qrx::VertexArray m_vectors;
    Qrx::VertexArray m_highlight;
    std::vector<std::uint32_t> m_pathMoves; ///< The move of each vertex.
    std::vector<std::uint32_t> m_vectorMoves;
    std::uint32_t m_highlightCount = 0;

    PlaybackRange m_playback;
    std::vector<MoveRange> m_visible;
    std::optional<ToolpathDisplayFlags> m_reportedFlags;
};

} // namespace Ostrel
