#pragma once

#include "Quarrix/Source/gl/OpenGLObjectContext.h"

#include <cstddef>
#include <cstdint>

namespace Qrx
{

/// What all buffer wrappers share: a GL buffer, the size of its valid bytes, and bounded access to them.
///
/// Contexts are no-error contexts, in which a range outside the storage is undefined behaviour, so every range is
/// clipped here. Reads, writes, copies and clears first wait for earlier shader writes.
class Buffer : public OpenGLObjectContext
{
public:
    Buffer(Buffer&& other) noexcept;
    Buffer& operator=(Buffer&& other) noexcept;
    ~Buffer();

    /// 0 when there is no buffer.
    GLuint Name() const { return m_name; }

    /// In bytes.
    std::size_t Capacity() const { return m_capacity; }

protected:
    struct NoBuffer
    {
    };

    Buffer();
    explicit Buffer(NoBuffer) : OpenGLObjectContext(nullptr) {}

    /// Gives an object that was made without a buffer one of the current context.
    void Generate();
    void Swap(Buffer& other) noexcept;
    void BindTo(GLenum target) const;
    void BindTo(GLenum target, GLuint index) const;
    void UnbindFrom(GLenum target) const;

    /// New storage, filled from `data` unless that is null.
    void Allocate(std::size_t bytes, const void* data, GLenum usage);
    void Write(std::size_t offset, std::size_t bytes, const void* data);
    /// Bytes beyond the capacity are left as they are in `data`.
    void Read(std::size_t offset, std::size_t bytes, void* data) const;
    void Copy(const Buffer& source, std::size_t sourceOffset, std::size_t offset, std::size_t bytes);
    /// Repeats a pattern of 1, 2 or 4 words over the range.
    void Fill(std::size_t offset, std::size_t bytes, const void* pattern, std::size_t patternWords);

    std::size_t m_capacity = 0;

private:
    std::size_t BytesWithin(std::size_t offset, std::size_t bytes) const;

    GLuint m_name = 0;
};

} // namespace Qrx
