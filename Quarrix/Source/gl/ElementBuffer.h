#pragma once

#include "Quarrix/Source/gl/Buffer.h"

#include <span>

namespace Qrx
{

/// An index buffer, filled once.
class ElementBuffer : public Buffer
{
public:
    /// Leaves the buffer bound, so construct it while its vertex array is bound.
    /// Without indices there is no buffer, and the object may be used and destroyed on any thread.
    explicit ElementBuffer(std::span<const std::uint32_t> indices) : Buffer(NoBuffer{})
    {
        if (indices.empty())
            return;
        Generate();
        Allocate(indices.size_bytes(), indices.data(), GL_STATIC_DRAW);
        Bind();
    }

    GLsizei Count() const { return static_cast<GLsizei>(Capacity() / sizeof(std::uint32_t)); }

    void Bind() const
    {
        if (Name())
            BindTo(GL_ELEMENT_ARRAY_BUFFER);
    }

    void Unbind() const
    {
        if (Name())
            UnbindFrom(GL_ELEMENT_ARRAY_BUFFER);
    }
};

} // namespace Qrx
