#include "Quarrix/Source/gl/Buffer.h"

#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>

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

/// Whether the driver has flagged that it ran out of memory. Error flags are taken one at a time, and a debug context
/// has reported the others already. Even a no-error context flags this one.
bool RanOutOfMemory()
{
    constexpr int kMostFlags = 8; // A context has a flag for each kind of error.
    bool outOfMemory = false;
    for (int i = 0; i < kMostFlags; ++i)
    {
        const GLenum error = glGetError();
        if (error == GL_NO_ERROR)
            break;
        outOfMemory |= error == GL_OUT_OF_MEMORY;
    }
    return outOfMemory;
}

/// Smaller blocks come from the arenas of the C library, which keep freed memory.
constexpr std::size_t kLeastRecycledBytes = std::size_t{1} << 20;
constexpr std::size_t kMostRecycledBytes = std::size_t{256} << 20;

} // namespace

struct BufferRecycling::Kept
{
    const Platform::GlWindow* context = nullptr;
    std::multimap<std::size_t, GLuint> names;
    std::size_t bytes = 0;
    /// The storage of the buffers in use, from the start of the recycling on; negative when more that was there before
    /// has been freed than has been allocated since. Storage is kept only as long as this and the kept bytes together
    /// stay within the most that was ever in use at once, so that recycling never raises the peak of memory.
    std::int64_t inUse = 0;
    std::int64_t mostInUse = 0;
};

namespace
{

// A plain pointer to what the outermost recycling owns: a thread-local object with a destructor would be destroyed at
// the thread's end, which the Windows toolchain's emulated thread-local storage may already have freed by then.
thread_local BufferRecycling::Kept* t_recycled = nullptr;

bool IsRecycling()
{
    return t_recycled && OpenGLObjectContext::CurrentContext() == t_recycled->context;
}

} // namespace

BufferRecycling::BufferRecycling()
{
    if (t_recycled || !OpenGLObjectContext::CurrentContext())
        return;
    m_kept = std::make_unique<Kept>(Kept{.context = OpenGLObjectContext::CurrentContext()});
    t_recycled = m_kept.get();
}

BufferRecycling::~BufferRecycling()
{
    if (!m_kept)
        return;
    // Names of another context would name other buffers there.
    if (IsRecycling())
        for (const auto& [bytes, name] : m_kept->names)
            glDeleteBuffers(1, &name);
    t_recycled = nullptr;
}

bool BufferRecycling::Keep(GLuint name, std::size_t bytes)
{
    if (!IsRecycling() || name == 0 || bytes < kLeastRecycledBytes || t_recycled->bytes + bytes > kMostRecycledBytes)
        return false;
    t_recycled->names.emplace(bytes, name);
    t_recycled->bytes += bytes;
    t_recycled->inUse -= static_cast<std::int64_t>(bytes);
    return true;
}

void BufferRecycling::NoteStorage(std::int64_t change)
{
    if (!IsRecycling())
        return;
    Kept& kept = *t_recycled;
    kept.inUse += change;
    kept.mostInUse = std::max(kept.mostInUse, kept.inUse);
    // The largest first: the fewest calls free the room.
    while (!kept.names.empty() && kept.inUse + static_cast<std::int64_t>(kept.bytes) > kept.mostInUse)
    {
        const auto largest = std::prev(kept.names.end());
        glDeleteBuffers(1, &largest->second);
        kept.bytes -= largest->first;
        kept.names.erase(largest);
    }
}

std::pair<GLuint, std::size_t> BufferRecycling::Take(std::size_t bytes)
{
    if (!IsRecycling() || bytes < kLeastRecycledBytes)
        return {0, 0};
    const auto kept = t_recycled->names.lower_bound(bytes);
    if (kept == t_recycled->names.end() || kept->first / 2 > bytes)
        return {0, 0};
    const std::pair<GLuint, std::size_t> taken{kept->second, kept->first};
    t_recycled->names.erase(kept);
    t_recycled->bytes -= taken.second;
    t_recycled->inUse += static_cast<std::int64_t>(taken.second);
    return taken;
}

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
      m_name(std::exchange(other.m_name, 0)), m_storage(std::exchange(other.m_storage, 0)),
      m_recyclable(std::exchange(other.m_recyclable, false))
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
        FreeStorage();
}

void Buffer::FreeStorage()
{
    if (m_recyclable && IsContextCurrent() && BufferRecycling::Keep(m_name, m_storage))
        return;
    glDeleteBuffers(1, &m_name);
    BufferRecycling::NoteStorage(-static_cast<std::int64_t>(m_storage));
}

void Buffer::Swap(Buffer& other) noexcept
{
    OpenGLObjectContext::Swap(other);
    std::swap(m_capacity, other.m_capacity);
    std::swap(m_name, other.m_name);
    std::swap(m_storage, other.m_storage);
    std::swap(m_recyclable, other.m_recyclable);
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
    // Kept storage that the new one would take beyond the peak goes first.
    BufferRecycling::NoteStorage(static_cast<std::int64_t>(bytes) - static_cast<std::int64_t>(m_storage));
    BindTo(kTarget);
    glBufferData(kTarget, static_cast<GLsizeiptr>(bytes), data, usage);
    // Storage that the driver could not give shows no other sign: it would read as zeros and drop what is written,
    // and whatever was computed in it would pass for a result.
    if (bytes > 0 && RanOutOfMemory())
    {
        BufferRecycling::NoteStorage(-static_cast<std::int64_t>(bytes));
        m_capacity = m_storage = 0;
        throw std::runtime_error("The graphics driver is out of memory");
    }
    m_capacity = m_storage = bytes;
}

void Buffer::AllocateRecyclable(std::size_t bytes)
{
    m_recyclable = true;
    const auto [taken, takenBytes] = BufferRecycling::Take(bytes);
    if (taken)
    {
        CheckContext();
        FreeStorage();
        m_name = taken;
        m_capacity = bytes;
        m_storage = takenBytes;
        return;
    }
    if (BufferRecycling::Keep(m_name, m_storage))
    {
        glGenBuffers(1, &m_name);
        m_storage = 0;
    }
    Allocate(bytes, nullptr, GL_DYNAMIC_DRAW);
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
