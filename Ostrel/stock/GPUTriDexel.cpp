/*
 * Takes over the lists of a tri-dexel stock, derives an id from the segments and checks that the
 * offsets fit the grid and the segments.
 */
#include "Ostrel/stock/GPUTriDexel.h"

#include "Ostrel/stock/StockGrid.h"

#include <algorithm>
#include <cmath>

namespace Ostrel
{

GPUTriDexel::GPUTriDexel(std::vector<std::uint32_t> offsetList, std::vector<std::uint32_t> segmentList,
                         const glm::uvec3& counts, float size)
    : offsets(std::move(offsetList)), segments(std::move(segmentList)), pointCounts(counts), cellSize(size)
{
    // Reads the member, since the parameter has been moved from. The index as weight makes the
    // order count, except that the first segment adds nothing.
    for (std::uint64_t i = 0; i < segments.size(); ++i)
        id += i * segments[i];
}

bool GPUTriDexel::IsValid() const
{
    const bool isGrid = glm::all(glm::greaterThanEqual(pointCounts, glm::uvec3(2))) &&
                        glm::all(glm::lessThanEqual(pointCounts, glm::uvec3(kMaxPointsPerAxis)));
    if (!isGrid || !std::isfinite(cellSize) || cellSize <= 0.0f)
        return false;

    // Widened to 64 bits before multiplying. A grid of 2 x 3 x 4 points has 6 + 5 * 4 = 26 lines,
    // hence 27 offsets.
    const std::uint64_t x = pointCounts.x, y = pointCounts.y, z = pointCounts.z;
    const std::uint64_t lines = x * y + (x + y) * z;
    // The size test comes first and guarantees an element for `back()`; in a sorted list, checking
    // the last offset bounds them all.
    return offsets.size() == lines + 1 && std::ranges::is_sorted(offsets) && offsets.back() <= segments.size();
}

} // namespace Ostrel
