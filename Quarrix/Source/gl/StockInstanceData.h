#pragma once

#include <cstdint>

namespace Qrx
{

/// What the stock shaders know about one triangle; an array of these is read by primitive id.
struct StockInstanceData
{
    uint32_t normal = 0; ///< packed face normal; bits 30 and 31 are the producer's
    uint32_t colour = 0; ///< red, green, blue and alpha, from the lowest byte up

    /// The byte that hosts receive as the triangle's flag.
    uint8_t FlagByte() const { return static_cast<uint8_t>(colour); }
};
static_assert(sizeof(StockInstanceData) == 8);

} // namespace Qrx
