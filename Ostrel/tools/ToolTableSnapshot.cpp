/*
 * Reduces a snapshot to its tools' placements, in the same order, so the copied indices still fit.
 */
#include "Ostrel/tools/ToolTableSnapshot.h"

namespace Ostrel
{

ToolLimitTable ToolTableSnapshot::GetToolLimitRecords() const
{
    ToolLimitTable table{indexById, {}};
    for (const ToolSnapshotEntry& tool : tools)
        table.tools.push_back(tool.placement);
    return table;
}

} // namespace Ostrel
