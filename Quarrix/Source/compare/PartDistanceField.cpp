#include "Quarrix/Source/compare/PartDistanceField.h"

#include "Quarrix/Source/compute/ComputeKernel.h"
#include "Quarrix/Source/compute/Kernels.h"
#include "Quarrix/Source/compute/PrefixSum.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <thread>

namespace Qrx
{
namespace
{
/// About 80 MB of cells, and as much again for the wave front while the field is built.
constexpr double kTargetCells = 2e7;
/// One cell around the part's box.
constexpr uint32_t kMargin = 2;
/// An axis thinner than this many cells still gets them, and the other axes share what is left of the budget.
constexpr double kThinnestCells = 2.0;
/// The cell size of a thin part is a fixed point; each round brings it at least a third of the way closer.
constexpr int kThinPartRounds = 64;

struct Bounds
{
    glm::vec3 minimum{FLT_MAX};
    glm::vec3 maximum{-FLT_MAX};
};

Bounds BoundsOfVertices(const SSBO& vertices)
{
    Bounds bounds;
    for (const glm::vec4& vertex : vertices.GetData<glm::vec4>())
    {
        bounds.minimum = glm::min(bounds.minimum, glm::vec3(vertex));
        bounds.maximum = glm::max(bounds.maximum, glm::vec3(vertex));
    }
    return bounds;
}

/// The cube cell that spends the budget on a box whose thin axes count as `kThinnestCells` cells.
double ThinPartCellSize(const glm::dvec3& extent)
{
    double cell = std::max({extent.x, extent.y, extent.z}) / kTargetCells; // Below the answer, so the rounds rise.
    for (int round = 0; round < kThinPartRounds; ++round)
    {
        const glm::dvec3 spanned = glm::max(extent, glm::dvec3(kThinnestCells * cell));
        cell = std::cbrt(spanned.x * spanned.y * spanned.z / kTargetCells);
    }
    return cell;
}
} // namespace

float DistanceFieldCellSize(double ex, double ey, double ez)
{
    const double largest = std::max({ex, ey, ez});
    if (!(largest > 0.0) || !std::isfinite(largest))
        return 1.0f; // A part without extent: any size serves.

    // The height is divided into whole cells, so that the grid's layers meet the top and the bottom of the part.
    const double layers = std::round(ez * std::cbrt(kTargetCells / (ex * ey * ez)));
    const double cell = ez / layers;
    // Also for a flat part, where the layers are 0, infinite or not a number.
    if (!(std::isfinite(cell) && cell > 0.0 && std::min({ex, ey, ez}) >= kThinnestCells * cell))
        return static_cast<float>(ThinPartCellSize({ex, ey, ez}));
    return static_cast<float>(cell);
}

PartFieldGrid MakePartDistanceFieldGrid(const glm::vec3& minimum, const glm::vec3& maximum, uint32_t margin)
{
    const glm::vec3 extent = maximum - minimum;
    const float cell = DistanceFieldCellSize(extent.x, extent.y, extent.z);
    const double size = cell;

    PartFieldGrid grid;
    grid.cellSize = cell;
    grid.counts = glm::uvec3(static_cast<uint32_t>(std::ceil(extent.x / size)) + margin,
                             static_cast<uint32_t>(std::ceil(extent.y / size)) + margin,
                             static_cast<uint32_t>(std::floor(extent.z / size)) + margin);

    const float border = static_cast<float>(margin) * 0.5f * cell;
    const glm::dvec3 origin = glm::dvec3(minimum - border);
    grid.worldToField =
        glm::mat4(glm::scale(glm::dmat4(1.0), glm::dvec3(1.0 / size)) * glm::translate(glm::dmat4(1.0), -origin));
    return grid;
}

void PartDistanceField::Invalidate()
{
    m_valid = false;
    m_grid = {};
    m_cells.Reset();
}

bool PartDistanceField::Build(const GpuMesh& part, const std::function<bool()>& keepGoing)
{
    if (m_valid)
        return true;

    const Bounds bounds = BoundsOfVertices(part.vertices);
    m_grid = MakePartDistanceFieldGrid(bounds.minimum, bounds.maximum, kMargin);
    PartFieldBuild build(part, m_grid, m_cells);
    while (!build.Step())
    {
        if (keepGoing && !keepGoing())
        {
            Invalidate();
            return false;
        }
        // The GPU may be the processor that also draws the views; let them have their turn between batches.
        std::this_thread::yield();
    }
    m_valid = true;
    return true;
}

PartFieldBuild::PartFieldBuild(const GpuMesh& part, const PartFieldGrid& grid, SSBO& cells)
    : m_part(part), m_grid(grid), m_cells(cells)
{
    const uint32_t cellCount = grid.CellCount();
    const uint32_t triangles = part.TriangleCount();
    m_cells.SetCapacity(BytesOf(cellCount), PartDistanceField::kUnreached);
    // Until the first front is listed, the front's buffer holds the least squared distance that a seed met in each
    // cell, as float bits: those of positive floats order like the floats.
    m_front.SetCapacity(BytesOf(cellCount), 0xFFFFFFFFu);

    SSBO rays(BytesOf(triangles));
    ComputeKernel("CountPartFieldRays.comp")
        .BindFrom(1, rays, part.vertices, part.indices)
        .Set("nTriangles", triangles)
        .Set("Resolution", grid.counts)
        .Set("WorldToField", grid.worldToField)
        .Dispatch(triangles);
    const uint32_t rayCount = PrefixSum::RunAndTotal(rays);

    // Seeds first find the least distance in each cell, then the least triangle at that distance takes it, so that
    // the seeds do not depend on the order in which they run.
    const ComputeKernel seed("SeedPartField.comp");
    seed.Bind(m_cells, rays, part.vertices, part.indices)
        .BindFrom(5, m_front)
        .Set("nTriangles", triangles)
        .Set("nRays", rayCount)
        .Set("Resolution", grid.counts)
        .Set("WorldToField", grid.worldToField);
    for (const bool choosing : {false, true})
        seed.Set("choosing", choosing).Dispatch(rayCount);

    m_frontEnd = SSBO(BytesOf(1), 0u);
    ComputeKernel("InitialPartFront.comp")
        .Bind(m_cells, m_front, m_frontEnd)
        .Set("Resolution", grid.counts)
        .Dispatch(cellCount);
    m_end = m_frontEnd.GetElement(0);
    m_queued = MakeBitField(cellCount, false);
}

bool PartFieldBuild::Step(uint32_t passes)
{
    const uint32_t cellCount = m_grid.CellCount();
    const ComputeKernel kernel("PropagatePartFront.comp");
    kernel.Bind(m_cells, m_front, m_part.vertices, m_part.indices, m_part.edgeNormals, m_queued, m_frontEnd)
        .Set("Resolution", m_grid.counts)
        .Set("WorldToField", m_grid.worldToField);

    for (uint32_t pass = 0; pass < passes && m_begin != m_end; ++pass)
    {
        m_queued.Clear(0u);
        // The triangles of the front are read before any is offered, so that the pass does not depend on the order
        // in which its invocations run.
        m_offered.ExpandCapacity(BytesOf(m_end - m_begin));
        kernel.BindFrom(7, m_offered).Set("FrontBegin", m_begin).Set("FrontEnd", m_end);
        for (const bool reading : {true, false})
            kernel.Set("reading", reading).Dispatch(m_end - m_begin);
        const uint32_t begin = std::exchange(m_begin, m_end);
        m_end = m_frontEnd.GetElement(0); // Waits for the pass.

        // A pass lists each cell at most once, but the entries it appends share the ring with those it reads.
        if (m_end - begin > cellCount || m_end < m_begin)
            throw std::runtime_error("The wave front of the part's distance field outgrew its buffer");
    }
    if (m_begin != m_end)
        return false;

    m_front.Reset();
    m_queued.Reset();
    m_offered.Reset();
    return true;
}
} // namespace Qrx
