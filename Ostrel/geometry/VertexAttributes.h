#pragma once

#include "Ostrel/geometry/MeshVertices.h"
#include "Quarrix/Source/gl/VertexArray.h"

namespace Ostrel
{

/// The GL types of the one-word attributes that follow the position in a vertex. Specialise it for each vertex record.
template <class Vertex>
inline constexpr std::nullptr_t kVertexWords = nullptr;

template <>
inline constexpr std::array<GLenum, 0> kVertexWords<glm::vec3>{};
template <>
inline constexpr std::array<GLenum, 3> kVertexWords<DisplayVertex>{GL_UNSIGNED_INT, GL_UNSIGNED_INT, GL_FLOAT};
template <>
inline constexpr std::array<GLenum, 1> kVertexWords<PackedNormalVertex>{GL_UNSIGNED_INT};
template <>
inline constexpr std::array<GLenum, 1> kVertexWords<ScalarVertex>{GL_FLOAT};
template <>
inline constexpr std::array<GLenum, 2> kVertexWords<ScalarIdVertex>{GL_FLOAT, GL_UNSIGNED_INT};

/// Gives the array a new buffer with the vertices and links their attributes: the position as 0, the words from 1 on.
template <class Vertex>
void SetVertices(Qrx::VertexArray& array, const std::vector<Vertex>& vertices)
{
    array.Bind();
    array.SetVertexBuffer(vertices);
    const Qrx::VertexBuffer& buffer = *array.GetVertexBuffer();
    array.LinkAttribute(buffer, 0, 3, GL_FLOAT, sizeof(Vertex), 0);

    GLuint word = 0;
    for (const GLenum type : kVertexWords<Vertex>)
    {
        array.LinkAttribute(buffer, 1 + word, 1, type, sizeof(Vertex), sizeof(glm::vec3) + word * sizeof(uint32_t));
        ++word;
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
