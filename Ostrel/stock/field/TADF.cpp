/*
 * Derives the counts of cells, grid lines and occupancy bits from a grid's point counts.
 */
#include "Ostrel/stock/field/TADF.h"

namespace Ostrel
{

glm::uvec3 FieldGrid::CellCounts() const
{
    // An axis without points gives 0 cells; the clamp keeps the unsigned subtraction from
    // wrapping.
    return glm::max(pointCounts, 1u) - 1u;
}

glm::uvec3 FieldGrid::RayCounts() const
{
    return {pointCounts.y * pointCounts.z, pointCounts.x * pointCounts.z, pointCounts.x * pointCounts.y};
}

std::uint32_t FieldGrid::RayCount() const
{
    const glm::uvec3 rays = RayCounts();
    return rays.x + rays.y + rays.z;
}

std::uint64_t FieldGrid::OccupancyBytes() const
{
    // A line of 40 points takes 64 bits.
    const glm::u64vec3 bits = glm::u64vec3(RayCounts()) * glm::u64vec3(RoundedCounts());
    return (bits.x + bits.y + bits.z) / 8;
}

} // namespace Ostrel
