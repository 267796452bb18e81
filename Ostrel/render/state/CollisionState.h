#pragma once

#include "Ostrel/Collision.h"

#include <vector>

namespace Ostrel
{

struct CollisionState
{
    CollisionHighlightSettings highlight;
    std::vector<CollisionReportItem> returnedReport; ///< What the host's array points into.
    bool wasPlaying = false;
};

} // namespace Ostrel
