/*
 * One condition variable serves all the waits here, so Signal wakes every sleeper and each tests
 * its own predicate again. The render thread sleeps between frames and counts those it finishes,
 * while other threads request frames and wait for that count to grow. Close must come before
 * WaitForCallsToEnd, since the last call to end notifies only once closing has begun.
 */
#include "Ostrel/render/FrameSignals.h"

#include "Platform/WindowSystem.h"

namespace Ostrel
{

void FrameSignals::Signal(auto change)
{
    const std::lock_guard lock(m_mutex);
    change();
    m_changed.notify_all();
}

FrameSignals::Call::Call(FrameSignals& signals) : m_signals(signals)
{
    const std::lock_guard lock(m_signals.m_mutex);
    ++m_signals.m_calls;
}

FrameSignals::Call::~Call()
{
    // Notified under the mutex, because the thread that wakes goes on to free the view.
    const std::lock_guard lock(m_signals.m_mutex);
    if (--m_signals.m_calls == 0 && m_signals.IsClosing())
        m_signals.m_changed.notify_all();
}

void FrameSignals::Close()
{
    m_closing.request_stop();
    // The stop request is made outside the mutex, so a waiter may just have tested it and be about
    // to sleep. Taking the mutex before notifying lets that waiter fall asleep first, and no
    // wakeup is lost.
    Signal([] {});
}

void FrameSignals::SleepUntil(Clock::time_point time)
{
    std::unique_lock lock(m_mutex);
    m_changed.wait_until(lock, time, [this] { return m_frameRequested || IsClosing(); });
}

void FrameSignals::PaceUntil(Clock::time_point time)
{
    std::unique_lock lock(m_mutex);
    m_changed.wait_until(lock, time, [this] { return IsClosing(); });
}

void FrameSignals::BeginFrame()
{
    const std::lock_guard lock(m_mutex);
    // A request that arrives after this reset stays set, so the next SleepUntil returns at once.
    m_frameRequested = false;
}

void FrameSignals::FinishFrame()
{
    Signal([this] { ++m_finishedFrames; });
}

void FrameSignals::RequestFrame()
{
    Signal([this] { m_frameRequested = true; });
}

uint64_t FrameSignals::FinishedFrames() const
{
    const std::lock_guard lock(m_mutex);
    return m_finishedFrames;
}

void FrameSignals::WaitForFrameAfter(uint64_t finishedFrames)
{
    Platform::WaitServingWindows(
        [&](std::chrono::milliseconds timeout)
        {
            std::unique_lock lock(m_mutex);
            return m_changed.wait_for(lock, timeout, [&] { return m_finishedFrames > finishedFrames || IsClosing(); });
        });
}

void FrameSignals::WaitForCallsToEnd()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_calls == 0; });
}

} // namespace Ostrel
