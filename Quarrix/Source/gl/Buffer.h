#pragma once

#include "Quarrix/Source/gl/OpenGLObjectContext.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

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

    /// New storage, filled from `data` unless that is null. Throws, leaving no storage, when the driver has none.
    void Allocate(std::size_t bytes, const void* data, GLenum usage);
    /// New storage with undefined contents, which may come from a `BufferRecycling` and be larger, as the old one may
    /// go to it. The name may change, so nothing may hold it, and the storage goes to the recycling when it is freed.
    void AllocateRecyclable(std::size_t bytes);
    void Write(std::size_t offset, std::size_t bytes, const void* data);
    /// Bytes beyond the capacity are left as they are in `data`.
    void Read(std::size_t offset, std::size_t bytes, void* data) const;
    void Copy(const Buffer& source, std::size_t sourceOffset, std::size_t offset, std::size_t bytes);
    /// Repeats a pattern of 1, 2 or 4 words over the range.
    void Fill(std::size_t offset, std::size_t bytes, const void* pattern, std::size_t patternWords);

    std::size_t m_capacity = 0;

private:
    std::size_t BytesWithin(std::size_t offset, std::size_t bytes) const;
    /// Deletes the storage, or hands it to the recycling; the name goes with it.
    void FreeStorage();

    GLuint m_name = 0;
    std::size_t m_storage = 0; ///< The bytes of the storage, of which the capacity may leave some unused.
    bool m_recyclable = false;
};

/// While one is open on a thread, the storage of a large recyclable buffer of the current context that is freed or
/// reallocated there is kept, up to a bound, and a recyclable buffer later allocated there takes over the smallest that
/// holds it without wasting half. That spares the driver the allocation, and the system the mapping, unmapping and
/// faulting of pages, which for the hundreds of temporary buffers of a long computation cost a tenth of it. What is
/// kept never makes the storage of the context more than the most that its buffers used at once since the outermost
/// one opened: an allocation that would go beyond frees kept storage first. What is left is freed at the end of the
/// outermost one.
class BufferRecycling
{
public:
    BufferRecycling();
    ~BufferRecycling();
    BufferRecycling(const BufferRecycling&) = delete;
    BufferRecycling& operator=(const BufferRecycling&) = delete;

    /// The storage kept, by size, for the context it belongs to.
    struct Kept;

private:
    friend class Buffer;

    /// False when the storage is not kept: it is small, the bound is reached, or no recycling of the current context
    /// is open.
    static bool Keep(GLuint name, std::size_t bytes);
    /// A name with storage of at least `bytes`, and its size; a name of 0 when there is none.
    static std::pair<GLuint, std::size_t> Take(std::size_t bytes);
    /// Storage of buffers in use that was allocated (positive) or deleted (negative).
    static void NoteStorage(std::int64_t change);

    std::unique_ptr<Kept> m_kept; ///< Only in the outermost one.
};

} // namespace Qrx
