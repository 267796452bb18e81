#pragma once

#include "Quarrix/Source/gl/SSBO.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

namespace Ostrel
{

/// The lattice of a field. Grid coordinates count cells, and grid points lie at whole numbers.
struct FieldGrid
{
    glm::uvec3 pointCounts{0};
    glm::mat4 creationGridFromWorld{1.0f}; ///< As it was when the field was created: for host records and distances.
    glm::mat4 gridFromWorld{1.0f};         ///< As of the last hand-over: for drawing and decoding.
    float cellSize = 0.0f;

    glm::uvec3 CellCounts() const;

    /// The point counts, rounded up to whole words of bits.
    glm::uvec3 RoundedCounts() const { return (pointCounts + 31u) / 32u * 32u; }

    std::uint64_t PointCount() const { return std::uint64_t{pointCounts.x} * pointCounts.y * pointCounts.z; }

    /// The numbers of grid lines along x, y and z, and their sum.
    glm::uvec3 RayCounts() const;
    std::uint32_t RayCount() const;

    /// The size of a word for each point, and of a bit for each point of each grid line.
    std::uint64_t PointBytes() const { return 4 * PointCount(); }
    std::uint64_t OccupancyBytes() const;
};

/// The stock as a tri-dexel field. StockField.glsl describes what the buffers hold.
struct TADF : FieldGrid
{
    Qrx::SSBO points;
    Qrx::SSBO occupancy;
    bool valid = false; ///< The initial stock has been created since the buffers were last sized.
};

/// How far the cut of a field has come.
struct CutPosition
{
    bool uncutPrimitive = false; ///< Still the initial stock, and that is not a mesh.
    std::uint32_t element = 0;
    float fraction = 0.0f;
    bool hostCut = false; ///< The field also holds cuts of `OSV_CutStock`, which the engine knows nothing of.
};

} // namespace Ostrel
