#pragma once

#include "Ostrel/Collision.h"

#include <vector>

namespace Ostrel
{

struct CollisionState
{
    CollisionHighlightSettings highlight;
    std::vector<CollisionReportItem> returnedReport; ///< What the host's array points into.
    double checkedDistance =
        0.0; ///< Playback has stopped for every collision of a pair up to this normalised distance.
    bool wasPlaying = false;
};

} // namespace Ostrel
