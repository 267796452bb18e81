/*
 * Sizes the per-element GPU buffers from the work tracks and resets the results they gather.
 */
#include "Ostrel/stock/cut/GPUBuffers.h"

#include "Ostrel/stock/ElementResults.h"

namespace Ostrel
{

void GPUBuffers::SetSweepSizes(const std::array<ElementTrack, kTrackCount>& tracks)
{
    for (std::size_t track = 0; track < kTrackCount; ++track)
        workPrefixes[track].SetData(tracks[track].prefix);

    const std::size_t elements = tracks[kCutterTrack].prefix.size();
    const std::size_t testedElements = tracks[kHolderTrack].prefix.size();
    // Whole words, with one to spare, so no elements still give 4 bytes and 64 bits give 12.
    const auto bytesOf = [](std::size_t bits) { return 4 * (bits / 32 + 1); };
    cutBits.SetCapacity(bytesOf(elements));
    contactBits.SetCapacity(bytesOf(4 * testedElements));
    nearBits.SetCapacity(bytesOf(8 * testedElements));
    contactRanges.SetCapacity(sizeof(glm::ivec2) * testedElements);
    ClearResults();
}

void GPUBuffers::ClearResults()
{
    cutBits.Clear(0u);
    contactBits.Clear(0u);
    nearBits.Clear(0u);
    // The first fraction starts at the whole move and the last at 0, a range that is empty until a
    // contact is recorded.
    contactRanges.Clear(glm::ivec2(kWholeMove, 0));
    loopBudget.Arm();
}

} // namespace Ostrel
