#pragma once

#include <chrono>

namespace Qrx
{
/// Decides when the Lucidra maps on screen are made anew: once the camera has come to rest, and at once when the model
/// or the compare settings change after a view has been seen.
class LucidraGate
{
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kRestTime{66};

    void ViewChanged(Clock::time_point now)
    {
        m_hasView = m_viewChanged = true;
        m_lastViewChange = now;
    }

    void ModelChanged() { m_modelChanged = true; }

    /// Whether nothing has changed since the last comparison began.
    bool IsCurrent() const { return m_hasView && !m_viewChanged && !m_modelChanged; }

    /// Whether a comparison is due now or will be if nothing else happens.
    bool IsWaiting() const { return m_hasView && !IsCurrent(); }

    bool IsDue(Clock::time_point now) const
    {
        return IsWaiting() && (!m_viewChanged || now - m_lastViewChange >= kRestTime);
    }

    void BeginComparison() { m_viewChanged = m_modelChanged = false; }

private:
    bool m_hasView = false;
    bool m_viewChanged = false;
    bool m_modelChanged = false;
    Clock::time_point m_lastViewChange;
};
} // namespace Qrx
