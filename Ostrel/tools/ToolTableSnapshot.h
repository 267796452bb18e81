#pragma once

#include "Ostrel/toolpath/ToolOrientation.h"
#include "Ostrel/tools/ToolCollisionGeometry.h"

#include <vector>

namespace Ostrel
{

/// What the travel-limit check needs of a tool.
struct ToolLimitRecord
{
    glm::dvec3 offset{0.0}; ///< Gauge point plus mount offset.
    uint32_t toolNumber = 0;
    ToolOrientation orientation;
};

struct ToolLimitTable
{
    ToolIdMap indexById;
    std::vector<ToolLimitRecord> tools;
};

struct ToolSnapshotEntry
{
    ToolLimitRecord placement;
    IndexedMesh wholeToolMesh;
    ToolCollisionGeometry collisionGeometry;
};

/// A copy of the tool table that the limit checker works on without a lock.
struct ToolTableSnapshot
{
    ToolIdMap indexById;
    std::vector<ToolSnapshotEntry> tools;

    ToolLimitTable GetToolLimitRecords() const;
};

} // namespace Ostrel
