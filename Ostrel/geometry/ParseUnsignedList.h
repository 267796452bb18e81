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

/// The numbers of a list that commas, white space or both separate, as in "1 2 5" or "1, 2, 5", with the count of
/// the pieces that are no number as a whole, such as "2;5", or are beyond 32 bits. Those give no value.
struct UnsignedWords
{
    std::vector<uint32_t> values;
    std::size_t rejected = 0;
};
UnsignedWords ParseUnsignedWords(std::string_view text);

} // namespace Ostrel
