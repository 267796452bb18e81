#pragma once

#include <tsl/robin_map.h>

#include <cstdint>

namespace Ostrel
{

/// Spreads packed cell coordinates over all bits. The map takes the low ones, which alone would hold just one axis.
struct CellKeyHash
{
    size_t operator()(uint64_t key) const
    {
        constexpr uint64_t kGoldenRatio = 0x9E3779B97F4A7C15;
        key = (key ^ key >> 32) * kGoldenRatio;
        return key ^ key >> 32;
    }
};

/// From a grid cell, or any other packed key, to an id.
using CellMap = tsl::robin_map<uint64_t, uint32_t, CellKeyHash>;

} // namespace Ostrel
