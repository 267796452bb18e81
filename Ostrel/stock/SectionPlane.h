#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>

namespace Ostrel
{

class Mesh;

/// The cross-section plane, in the scene. What lies on the side that `direction` points to is not drawn.
struct SectionPlane
{
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

/// Has the mesh drawn clipped by the plane, or whole.
void SetSectionPlane(Mesh& mesh, const std::optional<SectionPlane>& section);

/// While it lives and is `active`, `stencilBits` are set wherever the nearest face drawn is a back face. There the eye
/// looks into a solid that the plane has opened, and the plane paints the cut face.
class ScopedSectionStencil
{
public:
    ScopedSectionStencil(bool active, std::uint32_t stencilBits);
    ~ScopedSectionStencil();

    ScopedSectionStencil(const ScopedSectionStencil&) = delete;
    ScopedSectionStencil& operator=(const ScopedSectionStencil&) = delete;
};

} // namespace Ostrel
