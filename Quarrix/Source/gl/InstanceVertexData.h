#pragma once

#include <glm/glm.hpp>

namespace Qrx
{

/// One rectangle of the user interface: attributes 1 to 7 of an instanced quad, in this order.
struct InstanceVertexData
{
    glm::vec2 position{0.0f};
    glm::vec2 size{0.0f};
    glm::vec4 color{0.0f};
    glm::vec4 secondColor{0.0f};
    float roundness = 0.0f; ///< 0 is a sharp rectangle, 1 a circle or pill.
    float textureSelector = 0.0f;
    glm::vec4 textureRect{0.0f};

    bool operator==(const InstanceVertexData&) const = default;
};
static_assert(sizeof(InstanceVertexData) == 72);

} // namespace Qrx
