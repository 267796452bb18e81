#pragma once

#include "Ostrel/tools/kernels/ToolPass.h"

#include <cstdint>
#include <vector>

namespace Ostrel
{

/// The tool parts that have work of their own along the toolpath.
enum Track : std::size_t
{
    kCutterTrack,
    kHolderTrack,
    kShaftTrack,
    kShoulderTrack,
    kSpindleTrack,
    kTrackCount
};

/// The work of one tool part on every element, in units of `cellsPerUnit` grid lines.
struct ElementTrack
{
    std::vector<std::uint32_t> prefix; ///< The units of all earlier elements.
    std::uint32_t total = 0;
    std::uint32_t cellsPerUnit = kToolGroupSize;

    std::uint32_t UnitsBefore(std::uint32_t element) const { return element < prefix.size() ? prefix[element] : total; }

    /// Of the elements [first, end).
    std::uint32_t UnitsOf(std::uint32_t first, std::uint32_t end) const
    {
        return UnitsBefore(end) - UnitsBefore(first);
    }
};

/// The track of elements that cost so many grid lines each. Its unit is grown until the total fits 32 bits.
ElementTrack BuildWorkPrefix(std::vector<std::uint32_t> costs);

} // namespace Ostrel
