/*
 * Fetches the shared shader program for tools and fills in its light and recolouring uniforms
 * before a mesh is drawn.
 */
#include "Ostrel/tools/ToolProgram.h"

namespace Ostrel
{

ShaderProgram CreateToolProgram()
{
    return ProgramCache::GetGraphicsProgram("tool.vert", "tool.frag");
}

void SetToolUniforms(const ShaderProgram& program, const glm::vec3& lightDirection, std::optional<glm::vec3> colourise,
                     uint32_t partClasses)
{
    // Without a colour, the black fallback goes out with a fraction of 0 and no class bits.
    program.Set("lightColor", glm::vec4(1.0f))
        .Set("lightDir", lightDirection)
        .Set("colorizeColor", colourise.value_or(glm::vec3(0.0f)))
        .Set("colorizeFrac", colourise ? 1.0f : 0.0f)
        .Set("colorizeTypes", colourise ? partClasses : 0u);
}

} // namespace Ostrel
