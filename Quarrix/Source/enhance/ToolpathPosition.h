#pragma once

#include <compare>
#include <cstdint>

namespace Qrx
{
/// How far the toolpath has cut: all earlier elements, and a fraction of this one.
struct ToolpathPosition
{
    uint32_t element = 0;
    float fraction = 1.0f;

    auto operator<=>(const ToolpathPosition&) const = default;
};

/// Bit t of a mask stands for the elements of type t.
struct ElementTypeMasks
{
    uint32_t valid = 0xFFFFFFEB; ///< Those that cut.
    uint32_t collision = 25;     ///< Those whose cut is a collision.

    bool operator==(const ElementTypeMasks&) const = default;
};
} // namespace Qrx
