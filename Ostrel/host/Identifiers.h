#pragma once

#include <string>
#include <string_view>

namespace Ostrel
{

/// A random version-4 UUID in lower case.
std::string GenerateUuid();

/// An id in the shape of a GUID, of digits and lower-case letters, that depends on nothing but the two texts.
std::string MakeNameGuid(std::string_view first, std::string_view second);

} // namespace Ostrel
