#pragma once

#include "Ostrel/geometry/MeshVertices.h"

namespace Ostrel
{

/// A vertex of the drawn toolpath; the fields are the attributes 0, 1 and 2, the last an integer one.
struct ToolpathVertex
{
    glm::vec3 position{0.0f};
    float colourCode = 0.0f; ///< the kind of move: below 0.5 a rapid, up to 2.5 a feed move or arc
    int32_t move = 0;

    static constexpr std::array kWords{AttributeWord::Float, AttributeWord::Int};
};
static_assert(sizeof(ToolpathVertex) == 20);

} // namespace Ostrel
