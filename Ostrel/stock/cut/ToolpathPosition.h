#pragma once

#include <compare>
#include <cstdint>

namespace Ostrel
{

/// The moves before `element`, and `fraction` of the move that ends at it.
struct ToolpathPosition
{
    std::uint32_t element = 0;
    float fraction = 0.0f;

    auto operator<=>(const ToolpathPosition&) const = default;
};

} // namespace Ostrel
