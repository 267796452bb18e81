#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace Ostrel
{

/// The decimal numbers of a list separated by commas. Each piece, white space around it aside, counts up to its first
/// non-digit, so "1 2" is 1; a piece without digits, or beyond 32 bits, is skipped.
std::vector<uint32_t> ParseUnsignedList(std::string_view text);

} // namespace Ostrel
