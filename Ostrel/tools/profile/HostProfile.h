#pragma once

#include "Ostrel/tools/ToolSection.h"

#include <optional>
#include <span>

namespace Ostrel
{

/// Turns a host's section into the stored form: counter-clockwise, without repeated or collinear points, with long
/// arcs split and the revolve axis found. None when it has no area or is not finite. Colour and gloss are not set.
std::optional<ToolSection> ReadHostSection(const HostToolSection& host);

/// The elements of a host's array; a null pointer is an empty array whatever the count.
template <typename T>
std::span<const T> HostSpan(const T* elements, uint32_t count)
{
    return {elements, elements ? count : 0};
}

} // namespace Ostrel
