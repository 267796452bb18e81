#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace Ostrel
{

/// The decimal numbers of a list separated by commas or white space. A piece counts up to its first non-digit; one
/// without digits, or beyond 32 bits, is skipped.
std::vector<uint32_t> ParseUnsignedList(std::string_view text);

} // namespace Ostrel
