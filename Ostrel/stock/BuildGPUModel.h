#pragma once

#include "Ostrel/geometry/GPUModel.h"
#include "Ostrel/geometry/IndexedMesh.h"

namespace Ostrel
{

/// Drops the degenerate triangles of a mesh, links the others to their neighbours, winds them outward when the mesh is
/// a manifold, and gives the vertices their normals. The model's id is the mesh's hash.
GPUModel BuildGPUModel(IndexedMesh mesh);

} // namespace Ostrel
