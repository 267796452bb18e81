#include "Ostrel/geometry/ParseUnsignedList.h"

#include <charconv>
#include <optional>

namespace Ostrel
{

namespace
{

constexpr char kSeparator = ',';
constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

std::string_view Trimmed(std::string_view piece)
{
    const size_t first = piece.find_first_not_of(kWhiteSpace);
    if (first == piece.npos)
        return {};
    return piece.substr(first, piece.find_last_not_of(kWhiteSpace) + 1 - first);
}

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
    std::vector<uint32_t> values;
    while (!text.empty())
    {
        const size_t end = text.find(kSeparator);
        if (const std::optional<uint32_t> value = ParsePiece(Trimmed(text.substr(0, end))))
            values.push_back(*value);
        text.remove_prefix(end == text.npos ? text.size() : end + 1);
    }
    return values;
}

} // namespace Ostrel
