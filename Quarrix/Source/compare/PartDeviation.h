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
} // namespace Qrx
