#pragma once

#include "Ostrel/machine/CollisionPair.h"

#include <string>
#include <vector>

namespace Ostrel
{

struct UiLabelTable;

/// The steps along the toolpath during which the two solids of a pair touch.
struct CollisionInterval
{
    int32_t first = 0;
    int32_t last = 0;
};

/// Where pairs of solids touch along the toolpath. The reports and the playback stop take it in, but the library has
/// no check that produces it: it stays empty.
struct PairCollisions
{
    struct Pair
    {
        CollisionPair solids;
        std::vector<CollisionInterval> intervals; ///< Ascending.
    };

    std::vector<Pair> pairs;
    double step = 0.0; ///< As a fraction of the toolpath's distance, like the range.

    // The stretch that was checked; both -1 when none was.
    double rangeStart = -1.0;
    double rangeEnd = -1.0;
};

struct NextCollision
{
    bool found = false;
    std::u16string firstLabel;
    std::u16string secondLabel;
    double position = 0.0; ///< Of the collision; without one, how far the toolpath is known to be free.
};

/// The first interval whose middle lies after `position`, up to `limit` and within the checked range.
NextCollision FindNextCollision(const PairCollisions& collisions, double position, double limit,
                                const UiLabelTable& labels);

/// What the user calls the solid.
std::u16string CollisionSideLabel(const CollisionSide& side, const UiLabelTable& labels);

} // namespace Ostrel
