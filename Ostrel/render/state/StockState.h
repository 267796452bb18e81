#pragma once

#include "Ostrel/Geometry.h"
#include "Ostrel/Stock.h"

#include <vector>

namespace Ostrel
{

/// What the view keeps for its stock step.
struct StockState
{
    StockCompareSettings compare; ///< In millimetres.
};

} // namespace Ostrel
