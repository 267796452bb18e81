#pragma once

#include "Ostrel/stock/cut/ElementTrack.h"
#include "Quarrix/Source/gl/LoopBudget.h"
#include "Quarrix/Source/gl/SSBO.h"

#include <array>

namespace Ostrel
{

/// What the tool kernels read and write for each element of a toolpath. Render thread only.
struct GPUBuffers
{
    /// Uploads the work prefixes, and sizes and clears the results.
    void SetSweepSizes(const std::array<ElementTrack, kTrackCount>& tracks);

    void ClearResults();

    std::array<Qrx::SSBO, kTrackCount> workPrefixes;
    Qrx::SSBO cutBits;          ///< A bit: the element ran into material although it should not cut.
    Qrx::SSBO contactBits;      ///< Four bits: holder, shaft, shoulder and spindle touched the stock.
    Qrx::SSBO contactRanges;    ///< Two words: the first and last fraction of the move at which any of them did.
    Qrx::SSBO nearBits;         ///< A byte: the parts that the collision kernel's prefilter could not rule out.
    Qrx::LoopBudget loopBudget; ///< Names work that an invocation left because its loops ran out of their budget.
};

} // namespace Ostrel
