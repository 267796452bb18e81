/// Session images taken apart and put together by hand. Shares no code with the library, so it can judge it.
#pragma once

#include <lz4.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace Testing
{

// Joins the bytes of the values as they lie in memory, so the argument types fix the layout:
// Raw(1u, tag) gives eight bytes. A std::string passed here would yield its object, not its text.
template <class... Values>
std::string Raw(const Values&... values)
{
    return (std::string() + ... + std::string(reinterpret_cast<const char*>(&values), sizeof values));
}

// Puts an eight-byte length first, as GetSized reads it: "abc" becomes 11 bytes.
inline std::string Sized(const std::string& body)
{
    return Raw(std::uint64_t{body.size()}) + body;
}

/// A list of one chunk or entry.
inline std::string ListOfOne(std::uint32_t tag, const std::string& body)
{
    return Raw(1u, tag) + Sized(body);
}

inline std::string CompressedList(const std::string& list)
{
    std::string packed(LZ4_compressBound(static_cast<int>(list.size())), '\0');
    // The buffer was sized for the worst case; this cuts it to the bytes written.
    packed.resize(LZ4_compress_default(list.data(), packed.data(), static_cast<int>(list.size()),
                                       static_cast<int>(packed.size())));
    // The unpacked size goes in front because Unpack must size its buffer before it decompresses.
    return ListOfOne(11, Raw(std::uint64_t{list.size()}) + Sized(packed));
}

// Hashes blocks of eight bytes, then the remainder byte by byte: 19 bytes make two blocks
// multiplied by 31 and three by 53. Overflow wraps, as unsigned arithmetic does.
inline std::uint64_t SessionHash(std::string_view bytes)
{
    std::uint64_t hash = 0x000E769025EC5825;
    while (!bytes.empty())
    {
        const std::size_t size = bytes.size() >= 8 ? 8 : 1;
        std::uint64_t block = 0xcbf29ce484222325;
        for (const unsigned char byte : bytes.substr(0, size))
            block = (block ^ byte) * 0x100000001b3;
        hash = hash * (size == 8 ? 31 : 53) + block;
        bytes.remove_prefix(size);
    }
    return hash;
}

inline std::string WithHash(const std::string& list)
{
    return list + Raw(SessionHash(list));
}

/// Throws when it is asked for more than there is.
class ImageParser
{
public:
    ImageParser(std::string bytes = {}) : m_bytes(std::move(bytes)) {}

    bool AtEnd() const { return m_position == m_bytes.size(); }
    std::string Rest() const { return m_bytes.substr(m_position); }

    std::string Take(std::size_t size)
    {
        // Compares with what is left rather than adding to the position, so a huge size cannot
        // wrap around and pass.
        if (size > m_bytes.size() - m_position)
            throw std::runtime_error("The image ends too early");
        m_position += size;
        return m_bytes.substr(m_position - size, size);
    }

    template <class T>
    T Get()
    {
        T value;
        // Copied because a value may start at an unaligned byte.
        std::memcpy(&value, Take(sizeof value).data(), sizeof value);
        return value;
    }

    // The result owns its bytes and starts at their beginning, so reading it does not move this
    // parser.
    ImageParser GetSized() { return Take(Get<std::uint64_t>()); }

    /// A chunk list or an entry list, which must fill the rest.
    template <class Tag = std::uint32_t>
    std::vector<std::pair<std::uint32_t, ImageParser>> List()
    {
        std::vector<std::pair<std::uint32_t, ImageParser>> list(Get<std::uint32_t>());
        for (auto& [tag, body] : list)
        {
            tag = Get<Tag>();
            body = GetSized();
        }
        if (!AtEnd())
            throw std::runtime_error("Bytes follow the list");
        return list;
    }

    // Parses a copy, so this parser stays where it is. The list must start at the current
    // position.
    ImageParser Entry(std::size_t index) const { return ImageParser(*this).List().at(index).second; }

    // Unlike List, this reads a 64-bit count, has no tags and lets other bytes follow.
    std::vector<ImageParser> CountedList()
    {
        std::vector<ImageParser> items(Get<std::uint64_t>());
        for (ImageParser& item : items)
            item = GetSized();
        return items;
    }

    /// The rest as pairs of a key and `size` bytes.
    template <class Key = std::uint8_t>
    std::map<std::uint32_t, ImageParser> Values(std::size_t size)
    {
        std::map<std::uint32_t, ImageParser> values;
        while (!AtEnd())
        {
            const auto key = Get<Key>();
            // A repeated key keeps its last value.
            values[key] = Take(size);
        }
        return values;
    }

private:
    std::string m_bytes;
    std::size_t m_position = 0;
};

/// Checks the hash and the frame of an image, and returns its inner chunk list.
inline ImageParser Unpack(const std::string& image)
{
    ImageParser file(image);
    // The last eight bytes are the hash. For an image shorter than that the subtraction wraps to a
    // huge size, and Take throws.
    const std::string body = file.Take(image.size() - 8);
    const auto outer = ImageParser(body).List();
    // Taking the body has left `file` at the stored hash.
    if (file.Get<std::uint64_t>() != SessionHash(body) || outer.size() != 1 || outer[0].first != 11)
        throw std::runtime_error("This is no session image");

    ImageParser block = outer[0].second;
    std::string raw(block.Get<std::uint64_t>(), '\0');
    const std::string packed = block.GetSized().Rest();
    // A negative result, which reports bad data, differs from the size too.
    if (LZ4_decompress_safe(packed.data(), raw.data(), static_cast<int>(packed.size()), static_cast<int>(raw.size())) !=
        std::ssize(raw))
        throw std::runtime_error("The block does not unpack");
    return raw;
}

} // namespace Testing
