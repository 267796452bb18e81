#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace Testing
{

enum class RowOrder
{
    TopFirst,
    BottomFirst ///< as OpenGL reads them
};

/// Saves tightly packed RGB or RGBA pixels as <name>.png in the folder that OSTREL_SCREENSHOTS names, for a person to
/// look at. Does nothing when that variable is not set.
void SavePng(const std::string& name, int width, int height, std::span<const std::uint8_t> pixels, RowOrder order);

} // namespace Testing
