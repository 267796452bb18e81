#include "Ostrel/geometry/ParseUnsignedList.h"

#include <charconv>
#include <optional>

namespace Ostrel
{

namespace
{

/// As in C, a minus sign negates modulo 2^32.
std::optional<uint32_t> ParsePiece(std::string_view piece)
{
    const bool negative = piece.starts_with('-');
    if (negative || piece.starts_with('+'))
        piece.remove_prefix(1);

    uint32_t value = 0;
    if (std::from_chars(piece.data(), piece.data() + piece.size(), value).ec != std::errc{})
        return std::nullopt;
    return negative ? 0u - value : value;
}

} // namespace

std::vector<uint32_t> ParseUnsignedList(std::string_view text)
{
    constexpr std::string_view kSeparators = ", \t\n\v\f\r";

    std::vector<uint32_t> values;
    for (size_t start = text.find_first_not_of(kSeparators); start != text.npos;)
    {
        const size_t end = text.find_first_of(kSeparators, start);
        if (const std::optional<uint32_t> value = ParsePiece(text.substr(start, end - start)))
            values.push_back(*value);
        start = text.find_first_not_of(kSeparators, end);
    }
    return values;
}

} // namespace Ostrel
