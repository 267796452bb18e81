#pragma once

#include "Quarrix/Source/gl/KernelLimits.h"
#include "Quarrix/Source/gl/SSBO.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace Qrx
{

/// The flag buffer of the loop budget that kernels draw on. GLSL twin: LoopBudget.glsl.
///
/// The host arms it with a budget, binds it, runs the kernels whose loops draw on it and then reads it, together with
/// the other results that it reads of them: an overrun names the elements whose work was left undone, which the host
/// splits and runs again, or refuses with an error.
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
        std::uint32_t markedFrom = 0;
        std::uint32_t firstUnmarked = kNone;
        std::array<std::uint32_t, 2> unused{};
        std::array<std::uint32_t, KernelLimits::kOverrunElements / 32> marked{};
    };
    static constexpr std::uint32_t kNone = ~0u;

    /// What an overrun left: how many invocations ran out, and the least element on which one did, with a line of it;
    /// and which elements did.
    struct Overrun
    {
        std::uint32_t invocations = 0;
        std::uint32_t element = kNone;
        std::uint32_t line = 0;
        std::vector<std::uint32_t> marked;   ///< Ascending: those from the one armed with, as far as the flags reach.
        std::uint32_t firstUnmarked = kNone; ///< Every element from this on may have run out, marked or not.

        bool RanOut(std::uint32_t element) const;
    };

    /// The budget of every invocation until the next `Arm`, capped at the full one, and the first element of those
    /// that the flags mark singly. Without a budget it is the process's.
    void Arm(std::uint32_t budget, std::uint32_t firstMarked = 0);
    void Arm() { Arm(ProcessBudget()); }
    void ArmFrom(std::uint32_t firstMarked) { Arm(ProcessBudget(), firstMarked); }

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

static_assert(sizeof(LoopBudget::Flags) == 32 + KernelLimits::kOverrunElements / 8);

} // namespace Qrx
