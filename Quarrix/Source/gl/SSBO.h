#pragma once

#include "Quarrix/Source/gl/Buffer.h"

#include <glm/glm.hpp>

#include <ranges>
#include <type_traits>
#include <vector>

namespace Qrx
{

/// A shader storage buffer. Sizes and offsets are in bytes unless they are called counts or indices.
class SSBO : public Buffer
{
public:
    /// An empty buffer.
    SSBO() = default;
    /// Contents undefined.
    explicit SSBO(std::size_t bytes) { SetCapacity(bytes); }
    /// Every word set to `value`.
    SSBO(std::size_t bytes, std::uint32_t value) { SetCapacity(bytes, value); }
    /// A copy of a vector, array or span.
    template <std::ranges::contiguous_range Range>
    explicit SSBO(const Range& elements)
    {
        SetData(elements);
    }

    /// The source is left without a buffer; Reset gives it a new one.
    SSBO(SSBO&&) noexcept = default;
    /// The source is left with a fresh empty buffer.
    SSBO& operator=(SSBO&& other) noexcept;

    void Swap(SSBO& other) noexcept { Buffer::Swap(other); }

    /// Frees the storage. The object then holds an empty buffer of the current context.
    void Reset();

    void Bind() const { BindTo(GL_SHADER_STORAGE_BUFFER); }
    void BindShaderLayout(GLuint binding) const { BindTo(GL_SHADER_STORAGE_BUFFER, binding); }

    /// How many whole elements the buffer holds.
    template <class T = std::uint32_t>
    std::uint32_t Count() const
    {
        return static_cast<std::uint32_t>(Capacity() / sizeof(T));
    }

    /// Reallocates when the size differs; the contents are then undefined.
    void SetCapacity(std::size_t bytes);
    /// The same, and every word is set, with or without a reallocation.
    void SetCapacity(std::size_t bytes, std::uint32_t value);
    void SetCapacity(std::size_t bytes, std::int32_t value) { SetCapacity(bytes, static_cast<std::uint32_t>(value)); }
    /// Reallocates when the buffer is smaller; the contents are then undefined.
    void ExpandCapacity(std::size_t bytes);
    /// Reallocates when the buffer is smaller, keeping what it held at its start.
    void ExpandCapacityKeepData(std::size_t bytes);
    /// Forgets the bytes beyond the given size without reallocating. A shader's `length()` still sees them.
    void ShrinkCapacityKeepData(std::size_t bytes);

    void Clear(std::uint32_t value) { Fill(0, Capacity(), &value, 1); }
    void Clear(std::int32_t value) { Fill(0, Capacity(), &value, 1); }
    void Clear(const glm::ivec2& value) { Fill(0, Capacity(), &value, 2); }
    void Clear(const glm::ivec4& value) { Fill(0, Capacity(), &value, 4); }
    /// Sets `count` words from word `first` on, as far as the buffer reaches.
    void Clear(std::uint32_t value, std::size_t first, std::size_t count);

    /// Replaces the storage by a copy of the elements.
    template <class T>
    void SetData(const T* elements, std::size_t count)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        Allocate(count * sizeof(T), elements, GL_DYNAMIC_DRAW);
    }

    template <std::ranges::contiguous_range Range>
    void SetData(const Range& elements)
    {
        SetData(std::ranges::data(elements), std::ranges::size(elements));
    }

    /// Becomes a copy of the source.
    void SetData(const SSBO& source);
    /// Copies a range of the source to this buffer's start, growing it if need be.
    void SetData(const SSBO& source, std::size_t sourceOffset, std::size_t bytes);
    /// Copies the first bytes of the source to `offset`, as far as this buffer reaches.
    void SetDataWithoutResize(const SSBO& source, std::size_t offset, std::size_t bytes);

    /// Reads the whole buffer.
    template <class T>
    void GetData(std::vector<T>& elements) const
    {
        GetData(elements, Count<T>());
    }

    /// Reads the first `count` elements; those beyond the buffer are value-initialised.
    template <class T>
    void GetData(std::vector<T>& elements, std::size_t count) const
    {
        static_assert(std::is_trivially_copyable_v<T>);
        elements.assign(count, T{});
        Read(0, count * sizeof(T), elements.data());
    }

    template <class T = std::uint32_t>
    std::vector<T> GetData() const
    {
        std::vector<T> elements;
        GetData(elements);
        return elements;
    }

    /// The word at `index`; 0 beyond the buffer.
    std::uint32_t GetElement(std::size_t index) const;
    /// The last word, which is the total of an inclusive prefix sum; 0 for an empty buffer.
    std::uint32_t GetLastElement() const;
};

} // namespace Qrx
