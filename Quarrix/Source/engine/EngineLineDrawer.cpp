/*
 * Draws pairs of coloured points as GL lines and fills the vertex buffer again only when given
 * another list.
 */
#include "Quarrix/Source/engine/EngineLineDrawer.h"

#include "Quarrix/Source/gl/ProgramCache.h"

namespace Qrx
{
void EngineLineDrawer::Draw(const Lines& lines, const glm::mat4& model, const glm::dmat4& camera, float lineWidth)
{
    const Program program = GetGraphicsProgram("BasicDraw.vert", "BasicDraw.frag");
    if (!program.Use())
        return;

    m_vertexArray.Bind();
    if (lines != m_uploaded)
    {
        // A line holds two ends, each with a position and a colour, so half its size leads from
        // one vertex to the next.
        constexpr size_t kStride = sizeof(DebugLine) / 2;
        m_vertexArray.SetVertexBuffer(*lines);
        m_vertexArray.Layout(0, 3, GL_FLOAT, kStride, offsetof(DebugLine, start));
        m_vertexArray.Layout(1, 3, GL_FLOAT, kStride, offsetof(DebugLine, startColor));
        // Keeping the pointer keeps the list alive, so a new list cannot appear at its address and
        // pass for it.
        m_uploaded = lines;
    }

    program.Set("ModelTransform", model).Set("CameraTransform", camera).Set("Offset", glm::vec2(0.0f));
    glLineWidth(lineWidth);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(2 * lines->size()));
    glLineWidth(1.0f);
    m_vertexArray.Unbind();
}
} // namespace Qrx
