#pragma once

#include "Quarrix/Source/gl/VertexBuffer.h"

namespace Qrx
{

/// A vertex array object, which may own one vertex buffer. It must be bound while its attributes are linked.
class VertexArray : public OpenGLObjectContext
{
public:
    VertexArray();
    VertexArray(VertexArray&& other) noexcept;
    VertexArray& operator=(VertexArray&& other) noexcept;
    ~VertexArray();

    void Bind() const;
    void Unbind() const;

    /// Replaces the owned buffer. Attributes that read the old one must be linked again.
    void SetVertexBuffer(const void* data, std::size_t bytes);

    template <std::ranges::contiguous_range Range>
    void SetVertexBuffer(const Range& vertices)
    {
        m_vertices = MakeVertexBuffer(vertices);
    }

    /// The owned buffer, or null.
    VertexBuffer* GetVertexBuffer() const { return m_vertices.get(); }

    /// Links a floating-point attribute to the owned buffer, if there is one.
    void Layout(GLuint attribute, GLint components, GLenum type, std::size_t stride, std::size_t offset);

    /// Links an attribute to a buffer: as integers for GL_INT and GL_UNSIGNED_INT, else as floats, not normalised.
    void LinkAttribute(const Buffer& buffer, GLuint attribute, GLint components, GLenum type, std::size_t stride,
                       std::size_t offset, GLuint divisor = 0);

    /// Links an integer attribute. With a storage buffer, a compute pass feeds drawing without a copy.
    void LinkAttributeI(const Buffer& buffer, GLuint attribute, GLint components, GLenum type, std::size_t stride,
                        std::size_t offset, GLuint divisor = 0);

private:
    std::unique_ptr<VertexBuffer> m_vertices;
    GLuint m_name = 0;
};

} // namespace Qrx
