/*
 * Keeps line vertices on the CPU and uploads them at the next visible Draw after a change, so that
 * filling the box needs no GL context.
 */
#include "Ostrel/camera/BoxRenderer.h"

#include "Ostrel/camera/Camera.h"
#include "Ostrel/geometry/VertexAttributes.h"
#include "Ostrel/host/ColorTheme.h"

namespace Ostrel
{

struct BoxRenderer::GpuObjects
{
    Qrx::VertexArray lines;
    ShaderProgram program = ProgramCache::GetGraphicsProgram("box.vert", "box.frag");
};

BoxRenderer::BoxRenderer() = default;
BoxRenderer::~BoxRenderer() = default;

void BoxRenderer::SetVertices(const std::vector<float>& coordinates)
{
    m_vertices.clear();
    // Floats left over after the last full triple are dropped: 7 floats give 2 vertices.
    for (size_t i = 0; i + 3 <= coordinates.size(); i += 3)
        m_vertices.emplace_back(coordinates[i], coordinates[i + 1], coordinates[i + 2]);
    m_ready = false;
    // A hidden box needs no new frame, so a pending change is kept but none is added.
    changed |= visible;
}

void BoxRenderer::Draw(const Camera& camera, float lineWidth)
{
    if (!visible || m_vertices.empty())
        return;
    if (!m_gpu)
        m_gpu = std::make_unique<GpuObjects>();
    // Qualified, since the member of the same name hides the free function.
    if (!m_ready)
        Ostrel::SetVertices(m_gpu->lines, m_vertices);
    m_ready = true;

    const ShaderProgram& program = m_gpu->program;
    if (!program.Use())
        return;
    program.Set("Color", ownColour.value_or(CurrentTheme().boundingBox)).Set("model", model);
    camera.ApplyCamMatrix(program);

    glLineWidth(lineWidth);
    DrawVertices(m_gpu->lines, GL_LINES, m_vertices.size());
    glLineWidth(1.0f);
}

} // namespace Ostrel
