#pragma once

#include "Quarrix/Source/compute/NestedBinLookup.h"
#include "Quarrix/Source/enhance/InitialStock.h"
#include "Quarrix/Source/enhance/PointProjections.h"

// How far points lie from the material that no tool has touched, and where they meet it.
namespace Qrx
{
/// A closed mesh on the GPU, in its place and with the pseudo-normals that tell inside from outside.
struct GpuMesh
{
    explicit GpuMesh(const PlacedMesh& mesh);

    uint32_t TriangleCount() const { return indices.Count() / 3; }

    SSBO vertices; ///< Position and packed normal.
    SSBO indices;
    SSBO edgeNormals; ///< Packed, one per index, of the edge that starts there.
    SSBO neighbors;   ///< One per index: the triangle beyond the edge that starts there, 0xFFFFFFFF for none.
};

/// An `InitialStock` ready for the kernels.
using InitialMaterial = std::variant<std::monostate, CylinderStock, AABB, OrientedBoxStock, GpuMesh>;

InitialMaterial UploadInitialMaterial(const InitialStock& stock);

/// Starts the projections of all points. A mesh is searched through `bins`, which must be those the points were sorted
/// by, and only as far as `maxError`; without bins its points start with no surface.
void ProjectOntoInitialMaterial(PointProjections& target, const InitialMaterial& material, float maxError,
                                const NestedBinLookup* bins);

/// Starts every point with no surface.
void ProjectOntoNone(PointProjections& target);

/// Projects each point onto the triangles named by the elements in its candidate record of four words.
void ProjectOntoTrianglesWithCandidates(PointProjections& target, const SSBO& candidates, const GpuMesh& mesh,
                                        float maxError);

/// A distance word for each of the points that `bins` sorted: its signed distance from the mesh, if within `radius`.
SSBO DistancesFromMesh(const SSBO& sortedPoints, const NestedBinLookup& bins, const GpuMesh& mesh, float radius);

/// Writes those distances, positive outside, into the fourth component of the first `count` unsorted vertices.
/// A vertex that was out of reach keeps its value.
void ReplaceSignedDistance(SSBO& vertices, uint32_t count, const SSBO& distances, const NestedBinLookup& bins);

/// Lets the faces of the stock intersection box compete with the surfaces found so far.
void SignedDistancesFromStockIntersect(PointProjections& target, const AABB& box);

/// Keeps the final projections within the stock intersection box.
void RectifyWithStockIntersection(PointProjections& target, const AABB& box, float maxError);
} // namespace Qrx
