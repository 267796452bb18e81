/*
 * Resizes, fills, copies and reads back a GPU buffer counted in 32-bit words. Sizing that may drop
 * the contents goes through SetCapacity, while growth that keeps them builds a second buffer and
 * swaps it in. Copies into this buffer size it first, except in SetDataWithoutResize.
 */
#include "Quarrix/Source/gl/SSBO.h"

#include <algorithm>

namespace Qrx
{
namespace
{

constexpr std::size_t kWord = sizeof(std::uint32_t);

} // namespace

SSBO& SSBO::operator=(SSBO&& other) noexcept
{
    // Without this test, Reset would discard the contents that a self-assignment must keep.
    if (this != &other)
    {
        Reset();
        Swap(other);
    }
    return *this;
}

void SSBO::Reset()
{
    SSBO fresh;
    Swap(fresh);
}

void SSBO::SetCapacity(std::size_t bytes)
{
    if (bytes != Capacity())
        AllocateRecyclable(bytes);
}

void SSBO::SetCapacity(std::size_t bytes, std::uint32_t value)
{
    SetCapacity(bytes);
    Clear(value);
}

void SSBO::ExpandCapacity(std::size_t bytes)
{
    SetCapacity(std::max(bytes, Capacity()));
}

void SSBO::ExpandCapacityKeepData(std::size_t bytes)
{
    if (bytes <= Capacity())
        return;
    SSBO larger(bytes);
    // The copy must come before the swap, after which `larger` holds the old storage.
    larger.Copy(*this, 0, 0, Capacity());
    Swap(larger);
}

void SSBO::ShrinkCapacityKeepData(std::size_t bytes)
{
    m_capacity = std::min(bytes, m_capacity);
}

void SSBO::Clear(std::uint32_t value, std::size_t first, std::size_t count)
{
    // Limiting the count before scaling keeps a huge one from wrapping when multiplied by 4.
    if (first < Count())
        Fill(first * kWord, std::min<std::size_t>(count, Count()) * kWord, &value, 1);
}

void SSBO::SetData(const SSBO& source)
{
    if (this == &source)
        return;
    SetCapacity(source.Capacity());
    Copy(source, 0, 0, source.Capacity());
}

void SSBO::SetData(const SSBO& source, std::size_t sourceOffset, std::size_t bytes)
{
    ExpandCapacity(bytes);
    Copy(source, sourceOffset, 0, bytes);
}

void SSBO::SetDataWithoutResize(const SSBO& source, std::size_t offset, std::size_t bytes)
{
    Copy(source, 0, offset, bytes);
}

std::uint32_t SSBO::GetElement(std::size_t index) const
{
    std::uint32_t word = 0;
    if (index < Count())
        Read(index * kWord, kWord, &word);
    return word;
}

std::uint32_t SSBO::GetLastElement() const
{
    // Count() is unsigned, so for an empty buffer the subtraction would wrap to 4294967295.
    return Count() > 0 ? GetElement(Count() - 1) : 0;
}

} // namespace Qrx
