#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <stop_token>

namespace Ostrel
{

/// Where the render thread sleeps and other threads wait for it. Every wait ends with Close.
class FrameSignals
{
public:
    using Clock = std::chrono::steady_clock;

    /// Counts a host call for a scope, so that the view is not freed under it.
    class Call
    {
    public:
        explicit Call(FrameSignals& signals);
        ~Call();

        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;

    private:
        FrameSignals& m_signals;
    };

    void Close();
    bool IsClosing() const { return m_closing.stop_requested(); }
    std::stop_token ClosingToken() const { return m_closing.get_token(); }

    // For the render thread.

    /// Returns early when a frame was asked for since BeginFrame.
    void SleepUntil(Clock::time_point time);
    /// Returns at `time`, or early when the view closes: however often a frame is asked for, frames keep their pace.
    void PaceUntil(Clock::time_point time);
    void BeginFrame();
    void FinishFrame();

    // For the others.

    /// Asks for a frame without delay.
    void RequestFrame();
    uint64_t FinishedFrames() const;
    void WaitForFrameAfter(uint64_t finishedFrames);
    void WaitForCallsToEnd();

private:
    /// Makes a change under the mutex and wakes everyone.
    void Signal(auto change);

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::stop_source m_closing;
    uint64_t m_finishedFrames = 0;
    unsigned m_calls = 0;
    bool m_frameRequested = false;
};

} // namespace Ostrel
