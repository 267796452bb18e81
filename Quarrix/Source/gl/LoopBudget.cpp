#include "Quarrix/Source/gl/LoopBudget.h"

#include <algorithm>
#include <array>
#include <atomic>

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

void LoopBudget::Arm(std::uint32_t budget)
{
    m_granted = std::min(budget, KernelLimits::kLoopBudget);
    const std::array<Flags, 1> flags{{{.granted = m_granted}}};
    m_flags.SetData(flags);
}

void LoopBudget::Bind() const
{
    m_flags.BindShaderLayout(KernelLimits::kLoopBudgetBinding);
}

std::optional<LoopBudget::Overrun> LoopBudget::Read() const
{
    std::vector<Flags> flags;
    m_flags.GetData(flags, 1);
    if (flags.front().overruns == 0)
        return std::nullopt;
    return Overrun{flags.front().overruns, flags.front().firstElement, flags.front().lineOfFirst};
}

} // namespace Qrx
