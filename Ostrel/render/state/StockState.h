#pragma once

#include "Ostrel/Geometry.h"
#include "Ostrel/Stock.h"

#include <vector>

namespace Ostrel
{

/// What the view keeps for its stock step and its geometry exports.
struct StockState
{
    StockCompareSettings compare; ///< In millimetres.
    std::vector<GeometryRecord> returnedGeometries;
};

} // namespace Ostrel
