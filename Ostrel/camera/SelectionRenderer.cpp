/*
 * Finds the toolpath move under the cursor on the GPU, and marks the selected points. PickPoint
 * draws the path's points into a storage buffer instead of testing them on the CPU, and reads one
 * element back as the picked move. Draw needs that move as well as points from SetSelectedPoints,
 * so a pick that finds nothing also hides the marks.
 */
#include "Ostrel/camera/SelectionRenderer.h"

#include "Ostrel/camera/Camera.h"
#include "Ostrel/geometry/VertexAttributes.h"
#include "Ostrel/host/ColorTheme.h"
#include "Quarrix/Source/gl/SSBO.h"

namespace Ostrel
{

namespace
{

constexpr GLuint kPickBinding = 3;
// Marks an element that no point has written, so it cannot serve as the index of a move.
constexpr uint32_t kNothing = 0xFFFFFFFF;
// Shared by picking and marking, so the area that takes a click is as large as the mark.
constexpr float kPointSize = 12.0f;

/// The bits of "PointFlag".
constexpr int32_t kRapidsShown = 1;
constexpr int32_t kFeedsShown = 2;

} // namespace

// Its members fetch the programs as they are initialised, so the GL context must be there when a
// SelectionRenderer is made.
struct SelectionRenderer::GpuObjects
{
    ShaderProgram pickProgram = ProgramCache::GetGraphicsProgram("selection.vert", "selection.frag");
    ShaderProgram markProgram = ProgramCache::GetGraphicsProgram("selectedPoint.vert", "selectedPoint.frag");
    Qrx::SSBO ids; ///< a move for each pixel, rows from the bottom; then the best rank (see selection.frag)
    Qrx::VertexArray selectedPoints;
};

SelectionRenderer::SelectionRenderer() : m_gpu(std::make_unique<GpuObjects>()) {}
// Defined here, where GpuObjects is complete, as its unique_ptr needs.
SelectionRenderer::~SelectionRenderer() = default;

// Returns whether a pick was run, not whether it hit. The old pick is forgotten in either case.
bool SelectionRenderer::PickPoint(const Camera& camera, int x, int y, const Qrx::VertexArray& path,
                                  std::span<const VertexRange> ranges)
{
    m_pickedMove.reset();
    const glm::ivec2 size = camera.viewport;
    const ShaderProgram& program = m_gpu->pickProgram;
    if (ranges.empty() || x < 0 || x >= size.x || y < 0 || y >= size.y || !program.Use())
        return false;

    // Rows count from the bottom but y from the top. In a view of 800 by 600, x = 10 and y = 0
    // give row 599 and element 599 * 800 + 10 = 479210; the rank is at 480000.
    const int row = size.y - 1 - y;
    const size_t pixel = static_cast<size_t>(row) * size.x + x;
    const size_t pixelCount = static_cast<size_t>(size.y) * size.x;
    m_gpu->ids.SetCapacity((pixelCount + 1) * sizeof(uint32_t));
    // Clearing the two elements in use is enough; the others may hold leftovers of earlier picks.
    m_gpu->ids.Clear(kNothing, pixel, 1);
    m_gpu->ids.Clear(kNothing, pixelCount, 1);
    m_gpu->ids.BindShaderLayout(kPickBinding);
    program.Set("WindowSize", size).Set("model", model);
    camera.ApplyCamMatrix(program);

    // The pick runs before the frame is drawn, so after a resize the last frame's viewport would still be set.
    glViewport(0, 0, size.x, size.y);
    // Only one pixel is read, so only one is drawn.
    glScissor(x, row, 1, 1);
    glEnable(GL_SCISSOR_TEST);
    // Depths left in the buffer must not hide points from the pick.
    glDisable(GL_DEPTH_TEST);
    glPointSize(kPointSize);
    path.Bind();
    // The first pass settles the best rank, and the second works with it. The barrier between them
    // makes the first pass's writes visible to the second.
    for (const bool ranking : {true, false})
    {
        program.Set("ranking", ranking);
        for (const VertexRange& range : ranges)
            glDrawArrays(GL_POINTS, static_cast<GLint>(range.first), static_cast<GLsizei>(range.count));
        glMemoryBarrier(GL_SHADER_STORAGE_BARRIER_BIT);
    }
    path.Unbind();
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);

    if (const uint32_t move = m_gpu->ids.GetElement(pixel); move != kNothing)
        m_pickedMove = move;
    return true;
}

void SelectionRenderer::SetSelectedPoints(const std::vector<ToolpathVertex>& points)
{
    // For an empty list the count alone changes; the old vertices stay in the buffer but are not
    // drawn.
    m_selectedCount = points.size();
    if (!points.empty())
        SetVertices(m_gpu->selectedPoints, points);
}

void SelectionRenderer::Draw(const Camera& camera, bool rapidsShown, bool feedsShown)
{
    const ShaderProgram& program = m_gpu->markProgram;
    if (!m_pickedMove || m_selectedCount == 0 || !program.Use())
        return;

    program.Set("model", model).Set("ColorSelected", CurrentTheme().toolpathHighlight);
    // With rapids and feeds both shown the flag is 1 | 2 = 3.
    program.Set("PointFlag", (rapidsShown ? kRapidsShown : 0) | (feedsShown ? kFeedsShown : 0));
    camera.ApplyCamMatrix(program);

    // Marks show through whatever lies in front of them.
    glDisable(GL_DEPTH_TEST);
    glPointSize(kPointSize);
    DrawVertices(m_gpu->selectedPoints, GL_POINTS, m_selectedCount);
    glEnable(GL_DEPTH_TEST);
}

} // namespace Ostrel
