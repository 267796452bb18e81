#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace Ostrel
{

/// A stock given as dexels: where each line of a grid enters and leaves material.
struct GPUTriDexel
{
    std::vector<std::uint32_t> offsets; ///< Line i has the segment values [offsets[i], offsets[i + 1]).
    std::vector<std::uint32_t> segments;
    glm::uvec3 pointCounts{0};
    float cellSize = 0.0f;
    std::uint64_t id = 0; ///< A checksum of the segments.

    GPUTriDexel() = default;
    GPUTriDexel(std::vector<std::uint32_t> offsetList, std::vector<std::uint32_t> segmentList, const glm::uvec3& counts,
                float size);

    /// Whether there is an offset for every line of the grid and all of them stay within the segments, in order.
    bool IsValid() const;
};

} // namespace Ostrel
