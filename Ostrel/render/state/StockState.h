#pragma once

#include "Ostrel/Geometry.h"
#include "Ostrel/Stock.h"

#include <chrono>
#include <optional>
#include <vector>

namespace Ostrel
{

/// What the view keeps for its stock step and its geometry exports.
struct StockState
{
    StockCompareSettings compare;                                     ///< In millimetres.
    std::optional<std::chrono::steady_clock::time_point> lastStepEnd; ///< Set when no sleep has followed it.
    std::vector<GeometryRecord> returnedGeometries;
};

} // namespace Ostrel
