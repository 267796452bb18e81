#pragma once

#include "Quarrix/Source/refine/StockSurface.h"

#include <functional>

namespace Qrx
{

struct ElementColors;

/// Removes the triangles that a closed surface does not need, on the GPU. The surface stays closed and manifold with
/// the same genus, and the result does not depend on the order in which invocations run.
namespace MeshSimplifier
{

/// Merges triangles, and then edges, that are smaller than `tolerance` into their middles: the specks that marching
/// cubes leave where the surface passes close to a grid point. For a surface without records.
void SimplifyThreshold(StockSurface& surface, float tolerance);

/// Fills the record of the surface under the centre of each triangle whose bit is set.
using UpdateTriangleRecords = std::function<void(SSBO& triangleRecords, const SSBO& dirtyTriangles)>;

/// Removes vertices by sliding them into a neighbour along the surface, a crease or a colour border, as long as they
/// stray from it by less than `unitLength` / 32. The vertices that stay do not move. With `useStockCompare`, edges
/// grow to no more than four unit lengths.
void SimplifyNormalFlow(StockSurface& surface, const UpdateTriangleRecords& updateRecords, const ElementColors& colors,
                        float unitLength, bool useStockCompare);

} // namespace MeshSimplifier
} // namespace Qrx
