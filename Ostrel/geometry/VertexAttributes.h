#pragma once

#include "Ostrel/geometry/MeshVertices.h"
#include "Quarrix/Source/gl/VertexArray.h"

namespace Ostrel
{

/// Gives the array a new buffer with the vertices and links their attributes: the position as 0, and the
/// record's `kWords` from 1 on. A bare glm::vec3 is a vertex too.
template <class Vertex>
void SetVertices(Qrx::VertexArray& array, const std::vector<Vertex>& vertices)
{
    array.Bind();
    array.SetVertexBuffer(vertices);
    const Qrx::VertexBuffer& buffer = *array.GetVertexBuffer();
    array.LinkAttribute(buffer, 0, 3, GL_FLOAT, sizeof(Vertex), 0);

    if constexpr (!std::is_same_v<Vertex, glm::vec3>)
    {
        for (GLuint i = 0; i < Vertex::kWords.size(); ++i)
        {
            const AttributeWord word = Vertex::kWords[i];
            const GLenum type = word == AttributeWord::Float ? GL_FLOAT
                                : word == AttributeWord::Int ? GL_INT
                                                             : GL_UNSIGNED_INT;
            array.LinkAttribute(buffer, 1 + i, 1, type, sizeof(Vertex), sizeof(glm::vec3) + i * sizeof(uint32_t));
        }
    }
    array.Unbind();
}

/// Draws the first `count` vertices of the array with the program in use.
inline void DrawVertices(const Qrx::VertexArray& array, GLenum mode, size_t count)
{
    array.Bind();
    glDrawArrays(mode, 0, static_cast<GLsizei>(count));
    array.Unbind();
}

} // namespace Ostrel
