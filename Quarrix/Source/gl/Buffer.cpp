#include "Quarrix/Source/gl/Buffer.h"

#include <algorithm>

namespace Qrx
{
namespace
{

// Transfers go through the copy targets, which no drawing or dispatch state depends on.
constexpr GLenum kSource = GL_COPY_READ_BUFFER;
constexpr GLenum kTarget = GL_COPY_WRITE_BUFFER;

void AwaitShaderWrites()
{
    glMemoryBarrier(GL_BUFFER_UPDATE_BARRIER_BIT);
}

} // namespace

Buffer::Buffer()
{
    glGenBuffers(1, &m_name);
}

void Buffer::Generate()
{
    RecaptureContext();
    glGenBuffers(1, &m_name);
}

Buffer::Buffer(Buffer&& other) noexcept
    : OpenGLObjectContext(std::move(other)), m_capacity(std::exchange(other.m_capacity, 0)),
      m_name(std::exchange(other.m_name, 0))
{
}

Buffer& Buffer::operator=(Buffer&& other) noexcept
{
    Buffer taken(std::move(other));
    Swap(taken);
    return *this;
}

Buffer::~Buffer()
{
    if (m_name)
        glDeleteBuffers(1, &m_name);
}

void Buffer::Swap(Buffer& other) noexcept
{
    OpenGLObjectContext::Swap(other);
    std::swap(m_capacity, other.m_capacity);
    std::swap(m_name, other.m_name);
}

void Buffer::BindTo(GLenum target) const
{
    CheckContext();
    glBindBuffer(target, m_name);
}

void Buffer::BindTo(GLenum target, GLuint index) const
{
    CheckContext();
    glBindBufferBase(target, index, m_name);
}

void Buffer::UnbindFrom(GLenum target) const
{
    CheckContext();
    glBindBuffer(target, 0);
}

void Buffer::Allocate(std::size_t bytes, const void* data, GLenum usage)
{
    BindTo(kTarget);
    glBufferData(kTarget, static_cast<GLsizeiptr>(bytes), data, usage);
    m_capacity = bytes;
}

void Buffer::Write(std::size_t offset, std::size_t bytes, const void* data)
{
    bytes = BytesWithin(offset, bytes);
    if (bytes == 0)
        return;
    AwaitShaderWrites();
    BindTo(kTarget);
    glBufferSubData(kTarget, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes), data);
}

void Buffer::Read(std::size_t offset, std::size_t bytes, void* data) const
{
    bytes = BytesWithin(offset, bytes);
    if (bytes == 0)
        return;
    AwaitShaderWrites();
    BindTo(kSource);
    glGetBufferSubData(kSource, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes), data);
}

void Buffer::Copy(const Buffer& source, std::size_t sourceOffset, std::size_t offset, std::size_t bytes)
{
    bytes = BytesWithin(offset, source.BytesWithin(sourceOffset, bytes));
    if (bytes == 0)
        return;
    AwaitShaderWrites();
    source.BindTo(kSource);
    BindTo(kTarget);
    glCopyBufferSubData(kSource, kTarget, static_cast<GLintptr>(sourceOffset), static_cast<GLintptr>(offset),
                        static_cast<GLsizeiptr>(bytes));
}

void Buffer::Fill(std::size_t offset, std::size_t bytes, const void* pattern, std::size_t patternWords)
{
    bytes = BytesWithin(offset, bytes);
    bytes -= bytes % (patternWords * sizeof(std::uint32_t));
    if (bytes == 0)
        return;

    const auto [storage, format] = patternWords == 1   ? std::pair(GL_R32UI, GL_RED_INTEGER)
                                   : patternWords == 2 ? std::pair(GL_RG32UI, GL_RG_INTEGER)
                                                       : std::pair(GL_RGBA32UI, GL_RGBA_INTEGER);
    AwaitShaderWrites();
    BindTo(kTarget);
    glClearBufferSubData(kTarget, storage, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes), format,
                         GL_UNSIGNED_INT, pattern);
}

std::size_t Buffer::BytesWithin(std::size_t offset, std::size_t bytes) const
{
    return offset < m_capacity ? std::min(bytes, m_capacity - offset) : 0;
}

} // namespace Qrx
