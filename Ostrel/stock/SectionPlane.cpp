/*
 * Hands a section plane to a mesh and sets up the stencil state in which back faces mark an opened
 * solid.
 */
#include "Ostrel/stock/SectionPlane.h"

#include "Ostrel/geometry/Mesh.h"

#include <glad/gl.h>

namespace Ostrel
{
namespace
{
constexpr GLuint kAllBits = 0xFF;
}

void SetSectionPlane(Mesh& mesh, const std::optional<SectionPlane>& section)
{
    mesh.cuttingPlaneEnabled = section.has_value();
    if (section)
    {
        mesh.cuttingPlaneOrigin = section->origin;
        mesh.cuttingPlaneDirection = section->direction;
    }
}

ScopedSectionStencil::ScopedSectionStencil(bool active, std::uint32_t stencilBits)
{
    if (!active)
        return;
    glEnable(GL_STENCIL_TEST);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glStencilMask(stencilBits);
    // Front faces write 0, back faces 0xFF, cut down to stencilBits: with 2, a nearer front face
    // clears bit 1 again.
    glStencilFuncSeparate(GL_FRONT, GL_ALWAYS, 0, kAllBits);
    glStencilFuncSeparate(GL_BACK, GL_ALWAYS, kAllBits, kAllBits);
}

ScopedSectionStencil::~ScopedSectionStencil()
{
    // glClear obeys this mask too.
    glStencilMask(kAllBits);
    glDisable(GL_STENCIL_TEST);
}

} // namespace Ostrel
