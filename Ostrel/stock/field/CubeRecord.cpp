#include "Ostrel/stock/field/CubeRecord.h"

#include "Quarrix/Source/math/MarchingCubesTable.h"

#include <omp.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>

namespace Ostrel
{
namespace
{

/// Shorter loops are not worth waking threads for.
constexpr std::size_t kLeastParallelCount = 50'000;

constexpr glm::uvec3 kCornerOffsets[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                          {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};

/// An edge runs from its owner corner in the positive direction of its axis.
struct CubeEdge
{
    int owner;
    int farEnd;
    int axis;
    int byte;
};

constexpr CubeEdge kEdges[12] = {{0, 1, 0, 0},  {1, 2, 1, 3}, {3, 2, 0, 6}, {0, 3, 1, 1}, {4, 5, 0, 8}, {5, 6, 1, 10},
                                 {7, 6, 0, 11}, {4, 7, 1, 9}, {0, 4, 2, 2}, {1, 5, 2, 4}, {2, 6, 2, 5}, {3, 7, 2, 7}};

struct CubeRecord
{
    std::uint8_t edges[12];
    std::uint32_t corners;
    std::uint32_t cell;

    bool IsInside(int corner) const { return (corners >> 4 * corner & 1) != 0; }
    std::uint8_t Color(int corner) const { return corners >> (4 * corner + 1) & 7; }

    std::uint32_t Case() const
    {
        std::uint32_t outside = 0;
        for (int corner = 0; corner < 8; ++corner)
            outside |= std::uint32_t{!IsInside(corner)} << corner;
        return outside;
    }

    /// From the owner, in cells.
    float Crossing(const CubeEdge& edge) const
    {
        const int bits = edges[edge.byte] & 127;
        return (static_cast<float>(IsInside(edge.owner) ? bits : 127 - bits) + 0.5f) / 128.0f;
    }
};
static_assert(sizeof(CubeRecord) == kWordsPerCube * sizeof(std::uint32_t));

CubeRecord CubeAt(std::span<const std::uint32_t> words, std::size_t index)
{
    CubeRecord cube;
    std::memcpy(&cube, &words[index * kWordsPerCube], sizeof cube);
    return cube;
}

/// Calls `visit(corner, position, edgeId, colour)` for the triangle corners of the cube in their order, with
/// positions in grid coordinates. The table's own order winds them counter-clockwise seen from the corners outside,
/// as the engine's extraction of the same records does.
template <class Visit>
void VisitCorners(const CubeRecord& cube, glm::uvec3 cells, Visit&& visit)
{
    const glm::uvec3 cell(cube.cell / (cells.y * cells.z), cube.cell / cells.z % cells.y, cube.cell % cells.z);
    const std::uint32_t row = cube.Case();
    const Qrx::TriangleTableRow& edges = Qrx::TriangleTable()[row];
    for (std::uint32_t i = 0; edges[i] != Qrx::kEndOfTriangles; ++i)
    {
        const CubeEdge& edge = kEdges[edges[i]];
        const glm::uvec3 owner = cell + kCornerOffsets[edge.owner];
        glm::vec3 position(owner);
        position[edge.axis] += cube.Crossing(edge);
        visit(i, position, 3 * ((owner.x * cells.y + owner.y) * cells.z + owner.z) + edge.axis,
              cube.Color(cube.IsInside(edge.owner) ? edge.owner : edge.farEnd));
    }
}

void DecodeCube(const CubeRecord& cube, glm::uvec3 cells, std::size_t firstCorner, CubeTriangles& triangles)
{
    VisitCorners(cube, cells,
                 [&](std::uint32_t i, const glm::vec3& position, std::uint32_t edgeId, std::uint8_t color)
                 {
                     triangles.positions[firstCorner + i] = position;
                     triangles.edgeIds[firstCorner + i] = edgeId;
                     triangles.colors[firstCorner + i] = color;
                 });
}

} // namespace

CubeTriangles DecodeCubeTriangles(glm::uvec3 cellCounts, std::span<const std::uint32_t> cubeWords, int threadLimit,
                                  const std::atomic<bool>* cancel)
{
    // Decoding runs beside drawing and cutting, so it takes a quarter of the threads.
    const int share = std::max(omp_get_max_threads() / 4, 1);
    const int threads = threadLimit > 0 ? std::min(share, threadLimit) : share;
    const std::size_t cubeCount = cubeWords.size() / kWordsPerCube;
    const auto cancelled = [cancel] { return cancel && cancel->load(std::memory_order_relaxed); };

    // A loop cannot be left early, so a cancelled one skips what remains of it.
    std::vector<std::size_t> firstCorners(cubeCount + 1);
#pragma omp parallel for num_threads(threads) if (cubeCount >= kLeastParallelCount)
    for (std::size_t i = 0; i < cubeCount; ++i)
        if (!cancelled())
            firstCorners[i + 1] = Qrx::CaseCountTable()[CubeAt(cubeWords, i).Case()];
    if (cancelled())
        return {};
    std::inclusive_scan(firstCorners.begin(), firstCorners.end(), firstCorners.begin());

    CubeTriangles triangles;
    triangles.positions.resize(firstCorners.back());
    triangles.edgeIds.resize(firstCorners.back());
    triangles.colors.resize(firstCorners.back());
#pragma omp parallel for num_threads(threads) if (cubeCount >= kLeastParallelCount)
    for (std::size_t i = 0; i < cubeCount; ++i)
        if (!cancelled())
            DecodeCube(CubeAt(cubeWords, i), cellCounts, firstCorners[i], triangles);
    if (cancelled())
        return {};
    return triangles;
}

double CubeVolume(glm::uvec3 cellCounts, std::span<const std::uint32_t> cubeWords)
{
    // Summing about the middle of the grid halves the size of the terms; one thread keeps the sum's rounding the same
    // from run to run.
    const glm::dvec3 middle = 0.5 * glm::dvec3(cellCounts);
    std::array<glm::dvec3, std::tuple_size_v<Qrx::TriangleTableRow>> corners;
    double sum = 0.0;
    for (std::size_t i = 0; i < cubeWords.size() / kWordsPerCube; ++i)
    {
        std::uint32_t count = 0;
        VisitCorners(CubeAt(cubeWords, i), cellCounts,
                     [&](std::uint32_t, const glm::vec3& position, std::uint32_t, std::uint8_t)
                     { corners[count++] = glm::dvec3(position) - middle; });
        for (std::uint32_t k = 0; k + 2 < count; k += 3)
            sum += glm::dot(corners[k], glm::cross(corners[k + 1], corners[k + 2]));
    }
    return sum / 6.0;
}

void TransformPositionsToWorld(const glm::mat4& worldFromGrid, std::span<glm::vec3> positions)
{
    for (glm::vec3& position : positions)
        position = worldFromGrid * glm::vec4(position, 1.0f);
}

std::vector<SimTriangle> FillSimTriangles(glm::vec3 offset, std::span<const glm::vec3> positions,
                                          std::span<const std::uint8_t> colors)
{
    std::vector<SimTriangle> triangles(positions.size() / 3);
    for (std::size_t i = 0; i < 3 * triangles.size(); ++i)
    {
        const glm::vec3 corner = positions[i] + offset;
        std::memcpy(triangles[i / 3].corners[i % 3], &corner, sizeof corner);
        triangles[i / 3].flags[i % 3] = colors[i];
    }
    return triangles;
}

} // namespace Ostrel
