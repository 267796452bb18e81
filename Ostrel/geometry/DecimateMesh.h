#pragma once

#include "Ostrel/geometry/IndexedMesh.h"

namespace Ostrel
{

/// Reduces the triangle count in place by collapsing edges whose quadric error (a sum of squared distances) stays below
/// a threshold that grows from pass to pass up to `maxError`. Unused positions are dropped; box and hash are left
/// alone.
///
/// `colours`, when it holds a byte for each position, fences the collapses in: none touches a triangle whose corners
/// differ. It is compacted along with the positions. `strong` raises the threshold quickly over 31 passes, otherwise
/// slowly over 255. The result does not depend on the number of threads.
void DecimateMesh(IndexedMesh& mesh, double maxError, std::vector<uint8_t>* colours, bool strong);

} // namespace Ostrel
