/*
 * Compares two collision pairs after sorting the sides within each, so swapped sides make equal
 * keys.
 */
#include "Ostrel/machine/CollisionPair.h"

#include <utility>

namespace Ostrel
{
namespace
{

auto OrderedSides(const CollisionPair& pair)
{
    // Mesh and transform stay out, so changing them keeps a key's place.
    const std::pair first(pair.first.kind, pair.first.modelIndex);
    const std::pair second(pair.second.kind, pair.second.modelIndex);
    return second < first ? std::pair(second, first) : std::pair(first, second);
}

} // namespace

bool CollisionPairLess::operator()(const CollisionPair& a, const CollisionPair& b) const
{
    return OrderedSides(a) < OrderedSides(b);
}

} // namespace Ostrel
