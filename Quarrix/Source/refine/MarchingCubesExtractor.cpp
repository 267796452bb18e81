#include "Quarrix/Source/refine/MarchingCubesExtractor.h"

#include "Quarrix/Source/compute/ComputeKernel.h"
#include "Quarrix/Source/compute/Kernels.h"
#include "Quarrix/Source/compute/PrefixSum.h"
#include "Quarrix/Source/compute/SortAndCountUnique.h"
#include "Quarrix/Source/gl/Context.h"
#include "Quarrix/Source/math/MarchingCubesTable.h"

#include <algorithm>
#include <stdexcept>

namespace Qrx
{
namespace
{
/// A shader addresses no more than the largest storage block: a surface whose lists would not fit is refused rather
/// than cut short.
size_t Addressable(size_t bytes)
{
    if (bytes > MaxStorageBlockSize())
        throw std::runtime_error("The stock surface has more triangles than the graphics device can address");
    return bytes;
}

/// No id of a grid edge is larger, by the numbering of EdgeId in CubeRecord.glsl: three edges for each cell, counted
/// from the cell at the owner corner of the edge, which lies at most one cell further on in each direction.
uint32_t LargestEdgeId(const glm::uvec3& cells)
{
    const uint64_t ownerCells = uint64_t{cells.x} * cells.y * cells.z + uint64_t{cells.y} * cells.z + cells.z + 1;
    return static_cast<uint32_t>(std::min<uint64_t>(3 * ownerCells - 1, UINT32_MAX));
}
} // namespace

StockSurface MarchingCubesExtractor::Extract(std::span<const uint32_t> cubeWords, const glm::uvec3& cellCounts,
                                             const glm::mat4& gridToWorld)
{
    constexpr size_t kWordsPerCube = 5;
    const auto cubeCount = static_cast<uint32_t>(cubeWords.size() / kWordsPerCube);
    StockSurface surface;
    if (cubeCount == 0)
        return surface;

    Addressable(cubeWords.size_bytes());
    const SSBO cubes(cubeWords);
    SSBO counts(BytesOf(cubeCount));
    SSBO table(CaseCountTable());
    const auto run = [&](std::string_view file)
    {
        ComputeKernel(file)
            .Bind(cubes, counts, table, surface.indices, surface.vertices)
            .Set("nCubes", cubeCount)
            .Set("nCells", cellCounts)
            .Dispatch(cubeCount);
    };

    run("MarchingCubesCounts.comp");
    surface.indices.SetCapacity(Addressable(BytesOf(PrefixSum::RunAndTotal(counts))));

    // The rank of an edge's id among the distinct ones is the index of its vertex.
    table.SetData(TriangleTable());
    run("MarchingCubesIDs.comp");
    surface.vertices.SetCapacity(
        Addressable(BytesOf<glm::vec4>(SortAndCountUnique(surface.indices, LargestEdgeId(cellCounts)))));

    run("MarchingCubesPositions.comp");
    Kernels::TransformPositions(surface.vertices, gridToWorld);
    return surface;
}

} // namespace Qrx
