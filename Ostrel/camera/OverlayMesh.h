#pragma once

#include "Ostrel/camera/OverlayShapes.h"
#include "Ostrel/geometry/VertexAttributes.h"

#include <optional>

namespace Ostrel
{

/// A fixed shape that goes to the GPU when it is first drawn.
class OverlayMesh
{
public:
    OverlayMesh() = default;
    explicit OverlayMesh(OverlayShape shape) : m_shape(std::move(shape)) {}

    /// Draws with the program in use; an empty shape draws nothing.
    void Draw(GLenum mode = GL_TRIANGLES)
    {
        if (m_shape.empty())
            return;
        if (!m_array)
            SetVertices(m_array.emplace(), m_shape);
        DrawVertices(*m_array, mode, m_shape.size());
    }

private:
    OverlayShape m_shape;
    std::optional<Qrx::VertexArray> m_array;
};

} // namespace Ostrel
