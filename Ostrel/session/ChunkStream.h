/// Packed values and sized byte strings: the primitives of the session format.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace Ostrel
{

class ChunkWriter
{
public:
    template <class T>
    void Append(const T& value)
    {
        AppendBytes(std::span(&value, 1));
    }

    void AppendU32(std::uint32_t value) { Append(value); }
    void AppendU64(std::uint64_t value) { Append(value); }

    /// The bytes of a vector, string or span, without their count.
    template <class Range>
    void AppendBytes(const Range& elements)
    {
        static_assert(std::is_trivially_copyable_v<typename Range::value_type>);
        const auto* first = reinterpret_cast<const std::uint8_t*>(elements.data());
        bytes.insert(bytes.end(), first, first + elements.size() * sizeof(typename Range::value_type));
    }

    /// Whatever `appendBody` appends, after its size in bytes.
    template <class AppendBody>
    void AppendSized(AppendBody appendBody)
    {
        AppendU64(0);
        const std::size_t start = bytes.size();
        appendBody();
        const std::uint64_t size = bytes.size() - start;
        std::memcpy(bytes.data() + start - sizeof size, &size, sizeof size);
    }

    template <class Range>
    void AppendSizedBytes(const Range& elements)
    {
        AppendSized([&] { AppendBytes(elements); });
    }

    std::vector<std::uint8_t> bytes;
};

/// Reads untrusted bytes. A read that would pass the end gives zero, or nothing, and does not move.
class ChunkCursor
{
public:
    explicit ChunkCursor(std::span<const std::uint8_t> bytes) : m_rest(bytes) {}

    std::size_t Remaining() const { return m_rest.size(); }

    std::span<const std::uint8_t> Take(std::uint64_t size)
    {
        if (size > Remaining())
            return {};
        const auto taken = m_rest.first(size);
        Skip(size);
        return taken;
    }

    void Skip(std::uint64_t size) { m_rest = m_rest.subspan(std::min<std::uint64_t>(size, Remaining())); }

    template <class T>
    T Read()
    {
        T value{};
        std::ranges::copy(Take(sizeof value), reinterpret_cast<std::uint8_t*>(&value));
        return value;
    }

    /// Reads `size` bytes into a vector or string. False, with nothing changed, when they are no whole number of
    /// records or are not there.
    template <class Records>
    bool ReadFixedRecords(Records& records, std::uint64_t size)
    {
        constexpr std::size_t recordSize = sizeof(typename Records::value_type);
        if (size % recordSize != 0 || size > Remaining())
            return false;
        records.resize(size / recordSize);
        std::ranges::copy(Take(size), reinterpret_cast<std::uint8_t*>(records.data()));
        return true;
    }

private:
    std::span<const std::uint8_t> m_rest;
};

} // namespace Ostrel
