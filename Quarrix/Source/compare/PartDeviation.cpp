/*
 * Measures signed distances from vertices to a part on the GPU in two stages. A search within a
 * radius serves the near vertices, and the part's distance field, which names a triangle for each
 * cell, serves those that found none. The near stage hands its sorted points, bin mapping and
 * distances on to the far stage, which is dispatched over the same sorted points. A separate entry
 * point works from a finished field alone, on a plain GL buffer.
 */
#include "Quarrix/Source/compare/PartDeviation.h"

#include "Quarrix/Source/compute/ComputeKernel.h"

namespace Qrx
{
namespace
{
/// How many of the vertices found no triangle within the search radius.
uint32_t CountOutOfReach(const SSBO& distances, const NestedBinLookup& bins, uint32_t vertexCount)
{
    SSBO count(BytesOf(1), 0u);
    ComputeKernel("CountOutOfReach.comp")
        .Bind(distances, bins.Mapping(), count)
        .Set("nSortedPoints", distances.Count())
        .Set("nOriginalPoints", vertexCount)
        .Dispatch(distances.Count());
    // Reading the count back waits for the GPU, because the CPU must know it to decide whether the
    // field is needed.
    return count.GetElement(0);
}
} // namespace

bool ComputePartDeviation(SSBO& vertices, float searchRadius, const GpuMesh& part, PartDistanceField& field,
                          const std::function<bool()>& keepGoing)
{
    const uint32_t count = vertices.Count<glm::vec4>();
    if (count == 0 || part.TriangleCount() == 0)
        return true;

    NestedBinLookup bins;
    SSBO sorted;
    bins.Build(vertices, sorted, count);
    const SSBO distances = DistancesFromMesh(sorted, bins, part, searchRadius);
    // The near results are written before the field is considered, so they are already in place
    // when `keepGoing` stops the build.
    ReplaceSignedDistance(vertices, count, distances, bins);
    if (CountOutOfReach(distances, bins, count) == 0)
        return true;

    // A valid field returns at once without checking which part it was built for, so the caller
    // must invalidate it when the part changes.
    if (!field.Build(part, keepGoing))
        return false;
    ComputeKernel("DeviationsFromPartField.comp")
        .Bind(field.Cells(), sorted, part.vertices, part.indices, part.edgeNormals, distances, bins.Mapping(), vertices,
              part.neighbors)
        .Set("nSortedPoints", distances.Count())
        .Set("nOriginalPoints", count)
        .Set("nTriangles", part.TriangleCount())
        .Set("Resolution", field.Grid().counts)
        .Set("WorldToField", field.Grid().worldToField)
        .Dispatch(distances.Count());
    return true;
}

void WriteSignedDistances(GLuint vertexBuffer, uint32_t vertexCount, uint32_t floatsPerVertex, uint32_t positionOffset,
                          uint32_t distanceOffset, float scale, const GpuMesh& part, const PartFieldGrid& grid,
                          const SSBO& cells)
{
    if (vertexCount == 0 || part.TriangleCount() == 0)
        return;

    // Binding 1 is the gap left between the cells at 0 and the part's buffers, which start at 2;
    // the buffer comes as a bare GL name, so it is bound by hand.
    constexpr GLuint kVertexBinding = 1;
    glBindBufferBase(GL_SHADER_STORAGE_BUFFER, kVertexBinding, vertexBuffer);
    ComputeKernel("SignedDistancesFromPartField.comp")
        .Bind(cells)
        .BindFrom(2, part.vertices, part.indices, part.edgeNormals)
        .BindFrom(8, part.neighbors)
        .Set("nVertices", vertexCount)
        .Set("floatsPerVertex", floatsPerVertex)
        .Set("positionOffset", positionOffset)
        .Set("distanceOffset", distanceOffset)
        .Set("distanceScale", scale)
        .Set("nTriangles", part.TriangleCount())
        .Set("Resolution", grid.counts)
        .Set("WorldToField", grid.worldToField)
        .Dispatch(vertexCount);
    // The vertices are drawn or read back next.
    glMemoryBarrier(GL_VERTEX_ATTRIB_ARRAY_BARRIER_BIT | GL_BUFFER_UPDATE_BARRIER_BIT);
}
} // namespace Qrx
