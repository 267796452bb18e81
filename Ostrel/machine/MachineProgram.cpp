/*
 * Draws machine meshes lit and in one colour. The painter's constructor sets the uniforms that
 * stay the same for a pass, and each draw adds only the colour. A mesh with display vertices goes
 * through the tool program instead, which is fetched and given its light and marked colour on
 * every call.
 */
#include "Ostrel/machine/MachineProgram.h"

#include "Ostrel/camera/Camera.h"
#include "Ostrel/host/ColorTheme.h"
#include "Ostrel/machine/MachinePart.h"
#include "Ostrel/tools/ToolProgram.h"

#include <optional>

namespace Ostrel
{
namespace
{

constexpr float kPaintGloss = 0.5f;
constexpr glm::vec4 kWhiteLight(1.0f);

/// The colour that stands in for the part's own, if any.
std::optional<glm::vec3> MarkedColour(const Mesh& mesh)
{
    // Selection wins over highlight, and both win over the mesh's own colour.
    if (mesh.selected)
        return CurrentTheme().selection;
    if (mesh.highlighted)
        return CurrentTheme().highlight;
    return mesh.hasOwnColour ? std::optional(mesh.ownColour) : std::nullopt;
}

} // namespace

ShaderProgram CreateMachineProgram()
{
    return ProgramCache::GetGraphicsProgram("machine.vert", "machine.frag");
}

PartPainter::PartPainter(Camera& camera, float dim) : m_camera(camera), m_program(CreateMachineProgram())
{
    m_program.Set("lightColor", kWhiteLight)
        .Set("lightDir", camera.LightDirection())
        .Set("gloss", kPaintGloss)
        .Set("dim", dim);
}

void PartPainter::Draw(const MachinePart& part, Mesh& mesh)
{
    mesh.Upload();
    // When the part has a source mesh, its flags and own colour decide, and those of `mesh` are
    // not looked at.
    const std::optional<glm::vec3> marked = MarkedColour(part.sourceMesh ? *part.sourceMesh : mesh);
    if (mesh.usesDisplayVertices)
    {
        const ShaderProgram toolProgram = CreateToolProgram();
        SetToolUniforms(toolProgram, m_camera.LightDirection(), marked);
        mesh.Draw(toolProgram, m_camera.Uniforms(), false);
    }
    else
        mesh.Draw(m_program.Set("color", marked.value_or(part.colour)), m_camera.Uniforms(), false);
}

} // namespace Ostrel
