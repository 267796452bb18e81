#pragma once

#include "Quarrix/Source/gl/Buffer.h"

#include <memory>
#include <ranges>
#include <span>

namespace Qrx
{

/// A buffer of vertex or instance attributes.
class VertexBuffer : public Buffer
{
public:
    VertexBuffer() = default;

    /// For vertices that a kernel has written to.
    using Buffer::Read;

    /// Leaves the buffer bound.
    VertexBuffer(const void* data, std::size_t bytes)
    {
        Allocate(bytes, data, GL_STATIC_DRAW);
        Bind();
    }

    void Bind() const { BindTo(GL_ARRAY_BUFFER); }
    void Unbind() const { UnbindFrom(GL_ARRAY_BUFFER); }

    /// Writes at the start. The storage is reused when the data fit, and never shrinks.
    void UpdateData(const void* data, std::size_t bytes)
    {
        if (bytes > Capacity())
            Allocate(bytes, data, GL_STATIC_DRAW);
        else
            Write(0, bytes, data);
    }

    template <std::ranges::contiguous_range Range>
    void UpdateData(const Range& vertices)
    {
        const std::span elements(vertices);
        UpdateData(elements.data(), elements.size_bytes());
    }
};

template <std::ranges::contiguous_range Range>
std::unique_ptr<VertexBuffer> MakeVertexBuffer(const Range& vertices)
{
    const std::span elements(vertices);
    return std::make_unique<VertexBuffer>(elements.data(), elements.size_bytes());
}

} // namespace Qrx
