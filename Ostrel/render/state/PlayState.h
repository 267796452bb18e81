#pragma once

#include "Ostrel/render/PlaybackStops.h"

#include <chrono>

namespace Ostrel
{

/// What the playback remembers from frame to frame as it advances by itself.
struct PlayState
{
    PlaybackStops stops;
    double time = 0.0; ///< Where it left the position; any other value means that someone else has moved it.
    std::chrono::steady_clock::time_point lastCollection; ///< Of the cut's events.
};

} // namespace Ostrel
