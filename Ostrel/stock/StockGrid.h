#pragma once

#include "Quarrix/Source/math/AABB.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>

namespace Ostrel
{

/// Keeps a shader's walk along one grid line within the loop limits of every driver.
inline constexpr std::uint32_t kMaxPointsPerAxis = 32767;

/// The grid that samples a stock. Its points lie at integer coordinates, and there is one more of them than of cells.
struct StockGrid
{
    glm::mat4 gridFromWorld{1.0f};
    double cellSize = 0.0;
    glm::uvec3 cellCounts{0};

    std::uint64_t PointCount() const;

    /// Whether its transform, the inverse that places its surface in the world, and the world positions of its
    /// corners are all finite in floats. A stock of finite but astronomical size gives a grid whose inverse overflows.
    bool IsRepresentable() const;

    /// Whether a plane of grid points crosses the box on every axis, so that the cut can see it. A box far longer than
    /// it is thin is, in floats, thinner than a cell's rounding on its thin axes.
    bool HoldsPointsOf(const Qrx::AABB& box) const;
};

bool IsFinite(const glm::mat4& matrix);

/// A grid of about `cellCount` cubic cells over the box, with `padding` empty cells across each axis. The faces of the
/// box lie just outside planes of grid points, where the extracted surface keeps their edges sharp. A box thinner than
/// a cell still contains one plane of points.
StockGrid StockGridFromBox(const Qrx::AABB& box, double cellCount, std::uint32_t padding);

/// The finest grid of at most about `cellCount` cells whose points `canHold` accepts.
StockGrid LargestStockGrid(const Qrx::AABB& box, double cellCount, std::uint32_t padding,
                           const std::function<bool(const StockGrid&)>& canHold);

/// The cells that a quality in [0, 1] spends on a box of these extents; flat and long boxes get fewer.
double CellCountForQuality(const glm::vec3& extents, float quality);

/// The cells that a plain grid would need to be accurate to `cellSize`.
std::uint64_t CellCountAtAccuracy(const glm::vec3& extents, float cellSize);

struct CellBudget
{
    std::uint32_t cellCount = 0;
    std::uint32_t refinementRounds = 0;
};

/// Trades the cells of a plain grid for refinement rounds of the exact model, each of which halves the edges.
CellBudget CellCountForCellSize(std::uint64_t plainCellCount);

} // namespace Ostrel
