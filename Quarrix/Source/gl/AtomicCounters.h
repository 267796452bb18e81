/*
 * Gives the CPU access to single 32-bit counters by index and binds the buffer for shaders;
 * offsets and bounds are left to `Buffer`, which clips each access to the allocated size.
 */
#pragma once

#include "Quarrix/Source/gl/Buffer.h"

namespace Qrx
{

/// A buffer of atomic counters.
class AtomicCounters : public Buffer
{
public:
    AtomicCounters() = default;

    /// The counters are undefined until they are set.
    void SetNumberOfCounters(std::uint32_t count) { Allocate(count * kCounterBytes, nullptr, GL_DYNAMIC_DRAW); }

    // An index past the end writes nothing.
    void SetCount(std::uint32_t index, std::uint32_t value) { Fill(index * kCounterBytes, kCounterBytes, &value, 1); }

    std::uint32_t GetCount(std::uint32_t index) const
    {
        // Stays zero when the index is past the end, as `Read` then leaves it alone.
        std::uint32_t value = 0;
        Read(index * kCounterBytes, kCounterBytes, &value);
        return value;
    }

    void Bind() const { BindTo(GL_ATOMIC_COUNTER_BUFFER); }
    void Unbind() const { UnbindFrom(GL_ATOMIC_COUNTER_BUFFER); }
    void BindShaderLayout(GLuint binding) const { BindTo(GL_ATOMIC_COUNTER_BUFFER, binding); }

private:
    static constexpr std::size_t kCounterBytes = sizeof(std::uint32_t);
};

} // namespace Qrx
