#pragma once

#include "Ostrel/geometry/MeshVertices.h"

namespace Ostrel
{

/// A mesh stock or target part, ready for the GPU.
struct GPUModel
{
    static constexpr uint32_t kNoNeighbour = 0xFFFFFFFF;

    std::vector<PackedNormalVertex> vertices;
    std::vector<uint32_t> indices;    ///< three for each triangle
    std::vector<uint32_t> neighbours; ///< entry 3t + k is the triangle across the edge from corner k to corner k + 1
    uint64_t id = 0;                  ///< the hash of the source mesh; equal ids mean the same model
};

/// Whether every two neighbours run through their shared edge in opposite directions.
bool IsOrientationConsistent(const GPUModel& model);

/// Signed volume of a closed model; negative when it is inside out.
double SignedVolume(const GPUModel& model);

/// Makes the winding of the first triangle's shell consistent, and turns the whole model outward. Other shells keep
/// their winding relative to it, so cavities stay cavities.
void OrientTriangles(GPUModel& model);

/// Gives each vertex the mean normal of its triangles, weighted by their angles at it; 0 when it has none.
void ComputePackedNormals(GPUModel& model);

} // namespace Ostrel
