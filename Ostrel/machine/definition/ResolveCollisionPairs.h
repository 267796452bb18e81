#pragma once

#include "Ostrel/machine/MachineDescription.h"

#include <span>

namespace Ostrel
{

/// The pairs that `names` stand for, with the tool against the workpiece and against the fixture, sorted by
/// `CollisionPairLess` and without duplicates. An axis letter means every model on that axis; a name that matches
/// nothing gives no pair.
std::vector<CollisionPair> ResolveCollisionPairs(std::span<const CollisionPairNames> names,
                                                 std::span<const MachineModelEntry> models);

} // namespace Ostrel
