#pragma once

#include "Ostrel/Collision.h"
#include "Ostrel/ui/Requests.h"

#include <span>
#include <vector>

namespace Ostrel
{
struct UiLabelTable;
}

namespace Ostrel::UI
{

/// A collision report as the collision panel lists it, in the order of time.
std::vector<CollisionRow> CollisionRows(std::span<const CollisionReportItem> report, const UiLabelTable& labels);

} // namespace Ostrel::UI
