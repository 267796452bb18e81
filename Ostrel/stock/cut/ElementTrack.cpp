/*
 * Turns the cost of each element into a running sum of 32-bit work units.
 */
#include "Ostrel/stock/cut/ElementTrack.h"

#include <limits>
#include <numeric>

namespace Ostrel
{

ElementTrack BuildWorkPrefix(std::vector<std::uint32_t> costs)
{
    constexpr std::uint64_t kLimit = std::numeric_limits<std::uint32_t>::max();

    // Rounds each cost up to whole units of `factor` times the size, and returns their sum.
    const auto regroup = [&](std::uint64_t factor)
    {
        // Rounding up keeps at least one unit for an element with any cost, so a coarse unit
        // cannot hide its work.
        for (std::uint32_t& cost : costs)
            cost = static_cast<std::uint32_t>((cost + factor - 1) / factor);
        return std::accumulate(costs.begin(), costs.end(), std::uint64_t{0});
    };

    ElementTrack track;
    std::uint64_t total = regroup(track.cellsPerUnit);
    while (total >= kLimit)
    {
        // A sum of 9,000,000,000 gives factor 3 and about 3,000,000,000 units; rounding up can add
        // enough to need another pass.
        const std::uint64_t factor = total / kLimit + 1;
        track.cellsPerUnit *= static_cast<std::uint32_t>(factor);
        total = regroup(factor);
    }

    track.prefix.resize(costs.size());
    std::exclusive_scan(costs.begin(), costs.end(), track.prefix.begin(), 0u);
    track.total = static_cast<std::uint32_t>(total);
    return track;
}

} // namespace Ostrel
