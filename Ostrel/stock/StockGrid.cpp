/*
 * Decides how finely a stock is sampled: a quality or an accuracy becomes a number of cells, and
 * that number and a box become a grid with its transform from world to grid. StockGridFromBox does
 * the geometry, and LargestStockGrid calls it with ever fewer cells until the grid is accepted or
 * a floor is reached. The checks on StockGrid let a caller turn down a grid that floats cannot
 * carry or that misses the stock.
 */
#include "Ostrel/stock/StockGrid.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Ostrel
{
namespace
{

/// How far a face of the box lies outside its plane of grid points, in cells.
constexpr double kFaceMargin = 0.01;

/// Below this many cells across, stretching an axis would push the first plane of points out of the box.
constexpr double kMinStretchedCells = 2.0;

// Lies well within 64 bits, so a double clamped to it converts to std::uint64_t without overflow.
constexpr double kMaxCountedCells = 1e18;

bool IsFinite(const glm::vec3& point)
{
    return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
}

} // namespace

bool IsFinite(const glm::mat4& matrix)
{
    const float* const elements = &matrix[0][0];
    return std::all_of(elements, elements + 16, [](float element) { return std::isfinite(element); });
}

std::uint64_t StockGrid::PointCount() const
{
    const glm::dvec3 points = glm::dvec3(cellCounts) + 1.0;
    return static_cast<std::uint64_t>(std::min(points.x * points.y * points.z, kMaxCountedCells));
}

bool StockGrid::IsRepresentable() const
{
    const glm::mat4 worldFromGrid = glm::inverse(gridFromWorld);
    const Qrx::AABB world = Qrx::AABB{glm::vec3(0.0f), glm::vec3(cellCounts)}.Transformed(worldFromGrid);
    return IsFinite(gridFromWorld) && IsFinite(worldFromGrid) && IsFinite(world.min) && IsFinite(world.max);
}

bool StockGrid::HoldsPointsOf(const Qrx::AABB& box) const
{
    const Qrx::AABB inGrid = box.Transformed(gridFromWorld);
    // ceil(min) is the first plane at or above the lower face. A box from 0.99 to 1.09 holds plane
    // 1; one from 1.2 to 1.8 gives 2, past its upper face.
    return glm::all(glm::lessThan(glm::ceil(inGrid.min), inGrid.max));
}

StockGrid StockGridFromBox(const Qrx::AABB& box, double cellCount, std::uint32_t padding)
{
    const glm::dvec3 extents(box.max - box.min);
    const double cellsPerLength = std::pow(cellCount / (extents.y * extents.x * extents.z), 1.0 / 3.0);
    // A whole number of layers fills z. A box of 100 x 50 x 10 with 50,000 cells gets 10 layers
    // and a cell of 1; a plate of 100 x 100 x 0.1 with 10,000 cells gets 0 layers and, below, also
    // a cell of 1.
    const double layers = std::floor(cellsPerLength * extents.z);

    // A plate that is thinner than a cell spends all its cells on one layer.
    const double cell =
        layers >= 1.0 ? extents.z / layers : std::max(extents.z, std::sqrt(extents.x * extents.y / cellCount));

    glm::dvec3 cells = glm::ceil(extents / cell);
    // Taken from the layers, because rounding in the division could make ceil add one.
    cells.z = std::max(layers, 1.0);

    StockGrid grid;
    grid.cellSize = cell;
    grid.cellCounts = glm::min(cells, glm::dvec3(kMaxPointsPerAxis)) + static_cast<double>(padding);
    for (int axis = 0; axis < 3; ++axis)
    {
        const double extent = extents[axis];
        // With a cell of 1, an extent of 10 and a padding of 2, the box covers about 0.99 to
        // 11.01, just around planes 1 and 11.
        const double margin = std::min(kFaceMargin * cell, 0.5 * extent);
        const double stretch = extent >= kMinStretchedCells * cell ? (extent + 2.0 * margin) / extent : 1.0;
        const double scale = stretch / cell;
        grid.gridFromWorld[axis][axis] = static_cast<float>(scale);
        grid.gridFromWorld[3][axis] = static_cast<float>(scale * (0.5 * padding * cell - box.min[axis] - margin));
    }
    return grid;
}

StockGrid LargestStockGrid(const Qrx::AABB& box, double cellCount, std::uint32_t padding,
                           const std::function<bool(const StockGrid&)>& canHold)
{
    constexpr double kReduction = 0.9;
    constexpr double kMinCellCount = 1e-6; // Less than one: a needle has far more cells than its volume asks for.

    for (;; cellCount *= kReduction)
    {
        const StockGrid grid = StockGridFromBox(box, cellCount, padding);
        const bool linesFit = glm::all(glm::lessThan(grid.cellCounts, glm::uvec3(kMaxPointsPerAxis)));
        // Below the floor the last grid is returned even if it was refused, so that the loop ends.
        if ((linesFit && canHold(grid)) || cellCount < kMinCellCount)
            return grid;
    }
}

double CellCountForQuality(const glm::vec3& extents, float quality)
{
    constexpr double kLowest = 600'000.0;
    constexpr double kAtKnee = 8'000'000.0;
    constexpr double kBelowHighest = 100'000'000.0;
    constexpr double kHighest = 200'000'000.0;
    constexpr float kKnee = 0.75f;
    constexpr float kHighestQuality = 0.9999999f;
    constexpr double kFullBudgetAspect = 9.0;

    double cellCount = kHighest;
    // Quality 0 gives 600,000 cells, 0.75 gives 8 million and 0.875 gives 54 million.
    if (quality <= kKnee)
        cellCount = (quality / kKnee) * (kAtKnee - kLowest) + kLowest;
    else if (quality <= kHighestQuality)
        cellCount = ((quality - kKnee) * 4.0f) * (kBelowHighest - kAtKnee) + kAtKnee;

    const glm::dvec3 whole(glm::ceil(extents));
    const double aspect = std::floor(std::max({whole.x, whole.y, whole.z}) / std::min({whole.x, whole.y, whole.z}));
    return cellCount * std::clamp(kFullBudgetAspect / aspect, 0.5, 1.0);
}

std::uint64_t CellCountAtAccuracy(const glm::vec3& extents, float cellSize)
{
    constexpr float kHalfCellDiagonal = 0.866f;
    const glm::dvec3 counts(glm::ceil(extents / cellSize * kHalfCellDiagonal));
    return static_cast<std::uint64_t>(std::clamp(counts.x * counts.y * counts.z, 1.0, kMaxCountedCells));
}

CellBudget CellCountForCellSize(std::uint64_t plainCellCount)
{
    // With r rounds the grid has between kCellCounts[r - 1] and kCellCounts[r] cells.
    constexpr std::array<std::uint32_t, 7> kCellCounts = {500'000,     5'000'000,   25'000'000, 75'000'000,
                                                          150'000'000, 200'000'000, 250'000'000};
    std::uint32_t rounds = 1;
    for (; rounds < kCellCounts.size(); ++rounds)
    {
        // Halved edges make one cell do the work of eight, hence three bits per round. 100 million
        // plain cells give 25 million in round 1, which is too many, then 4,687,500 in round 2,
        // which is raised to 5 million.
        const std::uint64_t cellCount = (plainCellCount >> (3 * rounds)) * (rounds + 1);
        if (cellCount < kCellCounts[rounds])
            return {std::max(static_cast<std::uint32_t>(cellCount), kCellCounts[rounds - 1]), rounds};
    }
    return {kCellCounts.back(), rounds};
}

} // namespace Ostrel
