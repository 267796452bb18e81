#pragma once

#include <cstdint>
#include <vector>

namespace Ostrel
{

/// A stretch of the toolpath, in fractions of its total distance.
struct DistanceRange
{
    double start = 0.0;
    double end = 0.0;
    double middle = 0.0; ///< Where playback stops for it.
};

/// What went wrong while a stock was cut along the whole toolpath. All lists are in toolpath order.
struct CutEventLists
{
    // Indices of the moves that removed material.
    std::vector<uint32_t> rapidMoves;
    std::vector<uint32_t> flaggedRapidMoves; ///< Rapids whose move has the flag 0x10.
    std::vector<uint32_t> stoppedSpindleMoves;

    // Where a non-cutting part of the tool touched the stock.
    std::vector<DistanceRange> holderContacts;   ///< Tool part 3.
    std::vector<DistanceRange> shaftContacts;    ///< Tool part 1.
    std::vector<DistanceRange> shoulderContacts; ///< Tool part 2.
    std::vector<DistanceRange> spindleContacts;  ///< Tool part 4.
};

/// The state of the cut that a collision run waits for.
struct CutEventBundle
{
    bool done = false; ///< The lists are complete.
    uint32_t percent = 0;
    CutEventLists events;
};

} // namespace Ostrel
