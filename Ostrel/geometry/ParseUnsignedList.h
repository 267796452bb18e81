#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Ostrel
{

/// The decimal numbers of a list separated by commas. Each piece, white space around it aside, counts up to its first
/// non-digit, so "1 2" is 1; a piece without digits, or beyond 32 bits, is skipped.
std::vector<uint32_t> ParseUnsignedList(std::string_view text);

/// The numbers of a list that commas, white space or both separate, as in "1 2 5" or "1, 2, 5", each piece counting
/// up to its first non-digit as above; with the count of the pieces that are not one number and nothing more, such as
/// "2;5", which gives 2, or "x", which gives none.
struct UnsignedWords
{
    std::vector<uint32_t> values;
    std::size_t rejected = 0;
};
UnsignedWords ParseUnsignedWords(std::string_view text);

} // namespace Ostrel
