#pragma once

#include "Quarrix/Source/compare/PartDistanceField.h"

namespace Qrx
{
/// Writes into the fourth component of each 16-byte vertex its signed distance from the part, in model units:
/// positive outside the part (excess material), negative inside it (a gouge).
///
/// Vertices within `searchRadius` of the part are projected onto its triangles; the sign comes from the pseudo-normal
/// of the nearest face, edge or corner. Only when some vertex lies farther away is the distance field needed: it is
/// built on first use and kept in `field`. False when `keepGoing` stopped that build, which leaves the far vertices
/// without a new value. Against a part without triangles nothing is written.
bool ComputePartDeviation(SSBO& vertices, float searchRadius, const GpuMesh& part, PartDistanceField& field,
                          const std::function<bool()>& keepGoing = {});

/// The field's use on any vertex buffer: writes into float `distanceOffset` of each of `vertexCount` vertices of
/// `floatsPerVertex` floats, whose position begins at float `positionOffset`, its signed distance from the part, in
/// model units times `scale`, as the nearest triangle that `field` leads to gives it. `vertexBuffer` is the name of a
/// GL buffer; `field` must be built for `part`, and a vertex for which it names no triangle keeps its value.
void WriteSignedDistances(GLuint vertexBuffer, uint32_t vertexCount, uint32_t floatsPerVertex, uint32_t positionOffset,
                          uint32_t distanceOffset, float scale, const GpuMesh& part, const PartFieldGrid& grid,
                          const SSBO& cells);
} // namespace Qrx
