#include "Ostrel/geometry/ParseUnsignedList.h"

#include <charconv>
#include <optional>

namespace Ostrel
{

namespace
{

constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
constexpr std::string_view kWordSeparators = ", \t\n\v\f\r";

std::string_view Trimmed(std::string_view piece)
{
    const size_t first = piece.find_first_not_of(kWhiteSpace);
    if (first == piece.npos)
        return {};
    return piece.substr(first, piece.find_last_not_of(kWhiteSpace) + 1 - first);
}

/// The value of a piece's leading digits, and whether the piece is that number and nothing more.
struct ParsedPiece
{
    std::optional<uint32_t> value;
    bool whole = false;
};

/// As in C, a minus sign negates modulo 2^32.
ParsedPiece ParsePiece(std::string_view piece)
{
    const bool negative = piece.starts_with('-');
    if (negative || piece.starts_with('+'))
        piece.remove_prefix(1);

    uint32_t value = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    if (error != std::errc{})
        return {};
    return {negative ? 0u - value : value, end == piece.data() + piece.size()};
}

/// Splits `text` at each of `separators` and converts the pieces that are not empty once trimmed.
UnsignedWords ParsePieces(std::string_view text, std::string_view separators)
{
    UnsignedWords list;
    while (!text.empty())
    {
        const size_t end = text.find_first_of(separators);
        if (const std::string_view piece = Trimmed(text.substr(0, end)); !piece.empty())
        {
            const ParsedPiece parsed = ParsePiece(piece);
            if (parsed.value)
                list.values.push_back(*parsed.value);
            if (!parsed.whole)
                ++list.rejected;
        }
        text.remove_prefix(end == text.npos ? text.size() : end + 1);
    }
    return list;
}

} // namespace

std::vector<uint32_t> ParseUnsignedList(std::string_view text)
{
    return ParsePieces(text, ",").values;
}

UnsignedWords ParseUnsignedWords(std::string_view text)
{
    return ParsePieces(text, kWordSeparators);
}

} // namespace Ostrel
