/*
 * Manages a vertex array name and describes how attributes read from buffers. The linking methods
 * check the context and then go through Link, which records into whichever vertex array is bound,
 * so Bind comes first. The owned vertex buffer is optional; buffers passed in for linking stay
 * with the caller.
 */
#include "Quarrix/Source/gl/VertexArray.h"

namespace Qrx
{
namespace
{

enum class ReadAs
{
    Float,
    Integer
};

void Link(ReadAs readAs, const Buffer& buffer, GLuint attribute, GLint components, GLenum type, std::size_t stride,
          std::size_t offset, GLuint divisor)
{
    const auto* start = reinterpret_cast<const void*>(offset);
    // The pointer calls capture the buffer bound to GL_ARRAY_BUFFER at that moment and take
    // `start` as a byte offset into it, so unbinding it at the end leaves the link intact.
    glBindBuffer(GL_ARRAY_BUFFER, buffer.Name());
    glEnableVertexAttribArray(attribute);
    if (readAs == ReadAs::Integer)
        glVertexAttribIPointer(attribute, components, type, static_cast<GLsizei>(stride), start);
    else
        glVertexAttribPointer(attribute, components, type, GL_FALSE, static_cast<GLsizei>(stride), start);
    if (divisor > 0)
        glVertexAttribDivisor(attribute, divisor);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

} // namespace

VertexArray::VertexArray()
{
    glGenVertexArrays(1, &m_name);
}

// Zeroing the source's name keeps its destructor from deleting the array that moved here.
VertexArray::VertexArray(VertexArray&& other) noexcept
    : OpenGLObjectContext(std::move(other)), m_vertices(std::move(other.m_vertices)),
      m_name(std::exchange(other.m_name, 0))
{
}

// Swapping through `taken` lets its destructor delete the old array, and gives a self-assigned
// object its members back.
VertexArray& VertexArray::operator=(VertexArray&& other) noexcept
{
    VertexArray taken(std::move(other));
    Swap(taken);
    std::swap(m_vertices, taken.m_vertices);
    std::swap(m_name, taken.m_name);
    return *this;
}

VertexArray::~VertexArray()
{
    if (m_name)
        glDeleteVertexArrays(1, &m_name);
}

void VertexArray::Bind() const
{
    CheckContext();
    glBindVertexArray(m_name);
}

void VertexArray::Unbind() const
{
    CheckContext();
    glBindVertexArray(0);
}

void VertexArray::SetVertexBuffer(const void* data, std::size_t bytes)
{
    CheckContext();
    m_vertices = std::make_unique<VertexBuffer>(data, bytes);
}

void VertexArray::Layout(GLuint attribute, GLint components, GLenum type, std::size_t stride, std::size_t offset)
{
    CheckContext();
    if (m_vertices)
        Link(ReadAs::Float, *m_vertices, attribute, components, type, stride, offset, 0);
}

void VertexArray::LinkAttribute(const Buffer& buffer, GLuint attribute, GLint components, GLenum type,
                                std::size_t stride, std::size_t offset, GLuint divisor)
{
    CheckContext();
    // GL_UNSIGNED_BYTE is read as floats here, 255 as 255.0; LinkAttributeI keeps such a type as
    // integers.
    const ReadAs readAs = type == GL_INT || type == GL_UNSIGNED_INT ? ReadAs::Integer : ReadAs::Float;
    Link(readAs, buffer, attribute, components, type, stride, offset, divisor);
}

void VertexArray::LinkAttributeI(const Buffer& buffer, GLuint attribute, GLint components, GLenum type,
                                 std::size_t stride, std::size_t offset, GLuint divisor)
{
    CheckContext();
    Link(ReadAs::Integer, buffer, attribute, components, type, stride, offset, divisor);
}

} // namespace Qrx
