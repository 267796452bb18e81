/*
 * Arms a flag buffer with a budget for the kernels and decodes what they leave in it. Every budget
 * is capped at the full one, and the process-wide default is atomic, so any thread may change it.
 */
#include "Quarrix/Source/gl/LoopBudget.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>

namespace Qrx
{
namespace
{
std::atomic<std::uint32_t> processBudget = KernelLimits::kLoopBudget;
}

void LoopBudget::SetProcessBudget(std::uint32_t budget)
{
    processBudget = budget == 0 ? KernelLimits::kLoopBudget : std::min(budget, KernelLimits::kLoopBudget);
}

std::uint32_t LoopBudget::ProcessBudget()
{
    return processBudget;
}

bool LoopBudget::Overrun::RanOut(std::uint32_t element) const
{
    return element >= firstUnmarked || std::ranges::binary_search(marked, element);
}

void LoopBudget::Arm(std::uint32_t budget, std::uint32_t firstMarked)
{
    m_granted = std::min(budget, KernelLimits::kLoopBudget);
    const Flags flags{.granted = m_granted, .markedFrom = firstMarked};
    m_flags.SetData(&flags, 1);
}

void LoopBudget::Bind() const
{
    m_flags.BindShaderLayout(KernelLimits::kLoopBudgetBinding);
}

std::optional<LoopBudget::Overrun> LoopBudget::Read() const
{
    // The marks are read only when something ran out.
    std::vector<std::uint32_t> counts;
    // These two words are `granted` and `overruns`; a zero count spares reading the whole mark
    // table.
    m_flags.GetData(counts, 2);
    if (counts[1] == 0)
        return std::nullopt;
    std::vector<Flags> read;
    m_flags.GetData(read, 1);
    const Flags& flags = read.front();
    Overrun overrun{flags.overruns, flags.firstElement, flags.lineOfFirst, {}, flags.firstUnmarked};
    // Each round takes the lowest set bit and clears it, so the list comes out ascending, as the
    // binary search in `RanOut` requires. With `markedFrom` 100, the value 0b101 in word 1 gives
    // elements 132 and 134.
    for (std::uint32_t word = 0; word < flags.marked.size(); ++word)
        for (std::uint32_t bits = flags.marked[word]; bits != 0; bits &= bits - 1)
            overrun.marked.push_back(flags.markedFrom + 32 * word + static_cast<std::uint32_t>(std::countr_zero(bits)));
    return overrun;
}

} // namespace Qrx
