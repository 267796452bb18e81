/*
 * Groups the collision highlight settings with a flag that starts false.
 */
#pragma once

#include "Ostrel/Collision.h"

#include <vector>

namespace Ostrel
{

struct CollisionState
{
    CollisionHighlightSettings highlight;
    bool wasPlaying = false;
};

} // namespace Ostrel
