/*
 * Draws tool meshes with the tool program, and the tool point with an optional axis line with a
 * program of its own. The constructor creates GL objects, so it needs a current context.
 */
#include "Ostrel/tools/ToolPointRenderer.h"

#include "Ostrel/camera/Camera.h"
#include "Ostrel/geometry/Mesh.h"
#include "Ostrel/host/ColorTheme.h"
#include "Ostrel/tools/ToolProgram.h"

#include <array>

namespace Ostrel
{
namespace
{

constexpr float kAxisLength = 7.0f;

// In pixels.
constexpr float kPointSize = 12.0f;
constexpr float kAxisWidth = 2.0f;
constexpr float kAxisEndSize = 4.0f;

} // namespace

ToolPointRenderer::ToolPointRenderer()
    : m_toolProgram(CreateToolProgram()),
      m_pointProgram(ProgramCache::GetGraphicsProgram("toolPoint.vert", "toolPoint.frag"))
{
    m_axis.Bind();
    // Vertex 0 is the tool point and vertex 1 the far end of the axis; the draws below pick them
    // by these indices.
    m_axis.SetVertexBuffer(std::array{glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, kAxisLength)});
    m_axis.Layout(0, 3, GL_FLOAT, sizeof(glm::vec3), 0);
    m_axis.Unbind();
}

void ToolPointRenderer::DrawMesh(Mesh& mesh, const Camera& camera) const
{
    SetToolUniforms(m_toolProgram, camera.LightDirection());
    mesh.Upload();
    mesh.Draw(m_toolProgram, camera.Uniforms(), false);
}

void ToolPointRenderer::DrawToolPoint(const glm::mat4& model, const Camera& camera, bool withAxis) const
{
    // Leaving here, before any GL state is changed, skips the point if its program cannot be used.
    if (!m_pointProgram.Use())
        return;
    camera.ApplyCamMatrix(m_pointProgram);
    m_pointProgram.Set("model", model).Set("ColorToolPoint", CurrentTheme().toolPoint).Set("LineFlag", 0.0f);

    // Without the depth test the point shows through whatever is in front of it. The test is
    // switched on again at the end, whatever its state was before.
    glDisable(GL_DEPTH_TEST);
    m_axis.Bind();
    glPointSize(kPointSize);
    glDrawArrays(GL_POINTS, 0, 1);
    if (withAxis)
    {
        // The flag stays set for the axis end too, so that point is drawn like the line.
        m_pointProgram.Set("LineFlag", 1.0f);
        glLineWidth(kAxisWidth);
        glDrawArrays(GL_LINES, 0, 2);
        glPointSize(kAxisEndSize);
        glDrawArrays(GL_POINTS, 1, 1);
    }
    m_axis.Unbind();
    glEnable(GL_DEPTH_TEST);
}

} // namespace Ostrel
