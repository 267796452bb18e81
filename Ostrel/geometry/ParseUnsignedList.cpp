#include "Ostrel/geometry/ParseUnsignedList.h"

#include <charconv>
#include <optional>

namespace Ostrel
{

namespace
{

constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
constexpr std::string_view kWordSeparators = ", \t\n\v\f\r";

/// Whether a piece must be a number as a whole, or counts up to its first non-digit.
enum class Piece
{
    Leading,
    Whole
};

std::string_view Trimmed(std::string_view piece)
{
    const size_t first = piece.find_first_not_of(kWhiteSpace);
    if (first == piece.npos)
        return {};
    return piece.substr(first, piece.find_last_not_of(kWhiteSpace) + 1 - first);
}

/// As in C, a minus sign negates modulo 2^32.
std::optional<uint32_t> ParsePiece(std::string_view piece, Piece form)
{
    const bool negative = piece.starts_with('-');
    if (negative || piece.starts_with('+'))
        piece.remove_prefix(1);

    uint32_t value = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    if (error != std::errc{} || (form == Piece::Whole && end != piece.data() + piece.size()))
        return std::nullopt;
    return negative ? 0u - value : value;
}

/// Splits `text` at each of `separators` and converts the pieces that are not empty once trimmed.
UnsignedWords ParsePieces(std::string_view text, std::string_view separators, Piece form)
{
    UnsignedWords list;
    while (!text.empty())
    {
        const size_t end = text.find_first_of(separators);
        if (const std::string_view piece = Trimmed(text.substr(0, end)); !piece.empty())
        {
            if (const std::optional<uint32_t> value = ParsePiece(piece, form))
                list.values.push_back(*value);
            else
                ++list.rejected;
        }
        text.remove_prefix(end == text.npos ? text.size() : end + 1);
    }
    return list;
}

} // namespace

std::vector<uint32_t> ParseUnsignedList(std::string_view text)
{
    return ParsePieces(text, ",", Piece::Leading).values;
}

UnsignedWords ParseUnsignedWords(std::string_view text)
{
    return ParsePieces(text, kWordSeparators, Piece::Whole);
}

} // namespace Ostrel
