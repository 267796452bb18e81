#pragma once

#include "Ostrel/Geometry.h"
#include "Ostrel/Stock.h"
#include "Ostrel/stock/StockDefinition.h"

#include <memory>
#include <vector>

namespace Ostrel
{

/// What the view keeps for its stock step.
struct StockState
{
    /// The stock's definition as the readings last showed it, shared with them until it changes.
    std::shared_ptr<const StockDefinition> publishedDefinition;
};

} // namespace Ostrel
