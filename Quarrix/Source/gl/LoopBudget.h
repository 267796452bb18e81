#pragma once

#include "Quarrix/Source/gl/KernelLimits.h"
#include "Quarrix/Source/gl/SSBO.h"

#include <cstdint>
#include <optional>

namespace Qrx
{

/// The flag buffer of the loop budget that kernels draw on. GLSL twin: LoopBudget.glsl.
///
/// The host arms it with a budget, binds it, runs the kernels whose loops draw on it and then reads it, together with
/// the other results that it reads of them: an overrun names work that was left undone, which the host splits and
/// runs again, or refuses with an error.
class LoopBudget
{
public:
    /// The flags as the kernels leave them.
    struct Flags
    {
        std::uint32_t granted = 0;
        std::uint32_t overruns = 0;
        std::uint32_t firstElement = kNone;
        std::uint32_t lineOfFirst = 0;
    };
    static constexpr std::uint32_t kNone = ~0u;

    /// What an overrun left: how many invocations ran out, and the least element on which one did, with a line of it.
    struct Overrun
    {
        std::uint32_t invocations = 0;
        std::uint32_t element = kNone;
        std::uint32_t line = 0;
    };

    /// The budget of every invocation until the next `Arm`, capped at the full one. Without an argument it is the
    /// process's budget.
    void Arm(std::uint32_t budget);
    void Arm() { Arm(ProcessBudget()); }

    /// A smaller budget for every buffer armed from now on, so that tests can make ordinary work run out of it and
    /// see it split; 0 restores the full budget. Any thread.
    static void SetProcessBudget(std::uint32_t budget);
    static std::uint32_t ProcessBudget();

    /// At the binding that LoopBudget.glsl declares.
    void Bind() const;

    /// Waits for the kernels that drew on the budget since it was armed. Nothing when none ran out.
    std::optional<Overrun> Read() const;

    std::uint32_t Granted() const { return m_granted; }

private:
    SSBO m_flags;
    std::uint32_t m_granted = KernelLimits::kLoopBudget;
};

static_assert(sizeof(LoopBudget::Flags) == 16);

} // namespace Qrx
