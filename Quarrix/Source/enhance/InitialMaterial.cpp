/*
 * Finds, for each point, where the surface of the uncut stock lies and how far away it is. The
 * stock is uploaded once: a mesh becomes GPU buffers, while the other kinds stay plain values. The
 * projection then picks its kernel by the kind that the variant holds, and all of them write to
 * the same distances and projections. For a mesh the points are first reset to no surface, then
 * its triangles are searched through the bins. The functions for the stock intersection box work
 * on those same buffers, so they need points that have been started.
 */
#include "Quarrix/Source/enhance/InitialMaterial.h"

#include "Quarrix/Source/compute/Kernels.h"

#include <algorithm>

namespace Qrx
{
namespace
{
// Each triangle takes one work group along x, and 65,535 is the least group count per dimension
// that OpenGL guarantees.
constexpr uint32_t kTrianglesPerBatch = 65'535;
/// Waiting now and then keeps the driver's watchdog from taking a long queue for a hang.
constexpr uint32_t kBatchesBetweenWaits = 4;
/// One triangle of a coarse mesh may be near a large share of the points, too many for a single work group.
constexpr uint32_t kCoarseMeshTriangles = 1'024;
constexpr uint32_t kGroupsPerCoarseTriangle = 8;

ComputeKernel PointKernel(std::string_view file, const PointProjections& target)
{
    return ComputeKernel(file).Bind(target.points, target.distances, target.projections).Set("nPoints", target.count);
}

ComputeKernel StockIntersectKernel(std::string_view file, const PointProjections& target, const AABB& box)
{
    return PointKernel(file, target).Set("stockIntersectFrom", box.min).Set("stockIntersectTo", box.max);
}

/// Without `projections` only the distance words are written.
void ProjectOntoTriangles(const SSBO& points, SSBO& distances, const SSBO* projections, const GpuMesh& mesh,
                          const NestedBinLookup& bins, float maxError)
{
    const ComputeKernel kernel("ProjectPointsOntoTriangles.comp");
    kernel.Bind(points, bins.Table(), mesh.vertices, mesh.indices, mesh.edgeNormals, distances)
        .Set("nElementsPerBin", bins.ElementsPerBin())
        .Set("nBinsPerDim", bins.BinsPerDim())
        .Set("maxError", maxError)
        .Set("distanceOnly", projections == nullptr);
    // Slot 6 is bound only when projections are wanted; `distanceOnly` tells the kernel which case
    // it is in.
    if (projections)
        kernel.BindFrom(6, *projections);

    const uint32_t triangles = mesh.TriangleCount();
    const uint32_t groupsPerTriangle = triangles < kCoarseMeshTriangles ? kGroupsPerCoarseTriangle : 1;
    // The phase is the outer loop, so all triangles are dispatched for the first phase before any
    // enters the second, however they are split. With 150,000 triangles the batches of each phase
    // start at 0, 65,535 and 131,070, and the last holds 18,930.
    for (const bool firstPhase : {true, false})
        for (uint32_t first = 0, batch = 1; first < triangles; first += kTrianglesPerBatch, ++batch)
        {
            kernel.Set("firstPhase", firstPhase).Set("triangleOffset", first);
            kernel.DispatchGroups(std::min(triangles - first, kTrianglesPerBatch), groupsPerTriangle);
            // `batch` restarts at 1 in each phase, so a mesh of up to three batches, 196,605
            // triangles, never waits here.
            if (batch % kBatchesBetweenWaits == 0)
                glFinish();
        }
}

/// One overload for each kind of material.
struct MaterialProjector
{
    PointProjections& target;
    float maxError;
    // Matters for a mesh alone; null means that its triangles are not searched.
    const NestedBinLookup* bins;

    void operator()(std::monostate) const { ProjectOntoNone(target); }

    void operator()(const CylinderStock& cylinder) const
    {
        PointKernel("ProjectPointsOntoCylinder.comp", target)
            .Set("initialCylinderFrom", cylinder.start)
            .Set("initialCylinderTo", cylinder.end)
            .Set("initialCylinderRadius", cylinder.radius)
            .Set("initialCylinderInnerRadius", cylinder.innerRadius)
            .Dispatch(target.count);
    }

    void operator()(const AABB& box) const
    {
        PointKernel("ProjectPointsOntoAABB.comp", target)
            .Set("initialBoxFrom", box.min)
            .Set("initialBoxTo", box.max)
            .Dispatch(target.count);
    }

    void operator()(const OrientedBoxStock& oriented) const
    {
        PointKernel("ProjectPointsOntoOBB.comp", target)
            .Set("BoxFrom", oriented.box.min)
            .Set("BoxTo", oriented.box.max)
            .Set("Transformation", oriented.transform)
            .Dispatch(target.count);
    }

    void operator()(const GpuMesh& mesh) const
    {
        // The buffers start out undefined and the search goes no farther than `maxError`, so
        // points beyond its reach depend on this reset.
        ProjectOntoNone(target);
        if (bins)
            ProjectOntoTriangles(target.points, target.distances, &target.projections, mesh, *bins, maxError);
    }
};

/// A mirroring transform turns the triangles inside out; this turns them back.
PlacedMesh WithReversedTriangles(PlacedMesh mesh)
{
    for (size_t first = 0; first + 2 < mesh.indices.size(); first += 3)
    {
        // Corners (a, b, c) become (a, c, b). The edges ab, bc, ca with neighbours n0, n1, n2 turn
        // into ac, cb, ba, whose neighbours are n2, n1, n0: the outer two trade places and the
        // middle one stays.
        std::swap(mesh.indices[first + 1], mesh.indices[first + 2]);
        std::swap(mesh.neighbors[first], mesh.neighbors[first + 2]);
    }
    return mesh;
}
} // namespace

// The normals come last because they depend on the placed vertices and the final winding.
// `edgeNormals` starts as a copy of the neighbours, which the kernel gets through no other
// argument, and ends up holding the normals.
GpuMesh::GpuMesh(const PlacedMesh& mesh)
    : vertices(mesh.vertices), indices(mesh.indices), edgeNormals(mesh.neighbors), neighbors(mesh.neighbors)
{
    // A negative determinant means that the placement mirrors. The reversal works on a copy, so
    // the caller's mesh keeps its order. Indices and both per-index buffers must be replaced
    // together, or edges and neighbours would no longer match.
    if (glm::determinant(mesh.transform) < 0.0f)
    {
        const PlacedMesh reversed = WithReversedTriangles(mesh);
        indices.SetData(reversed.indices);
        edgeNormals.SetData(reversed.neighbors);
        neighbors.SetData(reversed.neighbors);
    }
    Kernels::TransformVertices(vertices, mesh.transform);
    Kernels::TriangleEdgeNormals(vertices, indices, edgeNormals);
}

// Only a mesh changes its type here; the other kinds are alternatives of both variants and pass
// through as copies.
InitialMaterial UploadInitialMaterial(const InitialStock& stock)
{
    return std::visit(
        []<class Kind>(const Kind& kind) -> InitialMaterial
        {
            if constexpr (std::is_same_v<Kind, PlacedMesh>)
                return GpuMesh(kind);
            else
                return kind;
        },
        stock);
}

void ProjectOntoInitialMaterial(PointProjections& target, const InitialMaterial& material, float maxError,
                                const NestedBinLookup* bins)
{
    std::visit(MaterialProjector{target, maxError, bins}, material);
}

void ProjectOntoNone(PointProjections& target)
{
    PointKernel("ProjectPointsOntoNone.comp", target).Set("distanceOnly", false).Dispatch(target.count);
}

// Does not reset the target, so its points must have been started before, as the mesh case without
// bins does. The candidates take the place of the bin search, so one dispatch over the points is
// enough.
void ProjectOntoTrianglesWithCandidates(PointProjections& target, const SSBO& candidates, const GpuMesh& mesh,
                                        float maxError)
{
    ComputeKernel("ProjectPointsOntoTrianglesWithCandidates.comp")
        .Bind(target.points, candidates, mesh.vertices, mesh.indices, mesh.edgeNormals, target.distances,
              target.projections)
        .Set("maxError", maxError)
        .Set("pointCount", target.count)
        .Dispatch(target.count);
}

// The number of points follows from the buffer size at 16 bytes each. Reset and search both run
// with `distanceOnly`, so no projections are allocated.
SSBO DistancesFromMesh(const SSBO& sortedPoints, const NestedBinLookup& bins, const GpuMesh& mesh, float radius)
{
    const uint32_t count = sortedPoints.Count<glm::vec4>();
    SSBO distances(BytesOf(count));
    ComputeKernel("ProjectPointsOntoNone.comp")
        .Bind(sortedPoints, distances)
        .Set("nPoints", count)
        .Set("distanceOnly", true)
        .Dispatch(count);
    ProjectOntoTriangles(sortedPoints, distances, nullptr, mesh, bins, radius);
    return distances;
}

// Runs over the sorted points and uses the mapping of `bins` to get back to the unsorted vertices,
// so `distances` must have been made with the same `bins`.
void ReplaceSignedDistance(SSBO& vertices, uint32_t count, const SSBO& distances, const NestedBinLookup& bins)
{
    ComputeKernel("ReplaceSignedDistance.comp")
        .Bind(vertices, distances, bins.Mapping())
        .Set("nSortedPoints", distances.Count())
        .Set("nOriginalPoints", count)
        .Dispatch(distances.Count());
}

void SignedDistancesFromStockIntersect(PointProjections& target, const AABB& box)
{
    StockIntersectKernel("SignedDistancesFromStockIntersect.comp", target, box).Dispatch(target.count);
}

void RectifyWithStockIntersection(PointProjections& target, const AABB& box, float maxError)
{
    StockIntersectKernel("RectifyProjectedPointsWithStockIntersection.comp", target, box)
        .Set("maxError", maxError)
        .Dispatch(target.count);
}
} // namespace Qrx
