/*
 * Grants the lock by numbered tickets: lock draws the next number and waits until the turn reaches
 * it, and Release advances the turn by one.
 */
#include "Ostrel/render/ViewLock.h"

#include "Platform/WindowSystem.h"

#include <utility>

namespace Ostrel
{

void ViewLock::lock()
{
    const auto ticket = [this]
    {
        const std::lock_guard guard(m_mutex);
        return m_nextTicket++;
    }();
    Platform::WaitServingWindows(
        [&](std::chrono::milliseconds timeout)
        {
            std::unique_lock guard(m_mutex);
            return m_turnChanged.wait_for(guard, timeout, [&] { return m_turn == ticket; });
        });
    const std::lock_guard guard(m_mutex);
    m_holder = std::this_thread::get_id();
}

void ViewLock::Release()
{
    const std::lock_guard guard(m_mutex);
    m_holder = std::thread::id();
    ++m_turn;
    // Every waiter must wake, since each waits for its own ticket and a single wake-up could reach
    // one whose turn has not come.
    m_turnChanged.notify_all();
}

void ViewLock::unlock()
{
    // Taken while the lock is still held, because the next holder may add to the list once Release
    // has run.
    const auto deferred = std::exchange(m_deferred, {});
    Release();
    for (const auto& action : deferred)
        action();
}

void ViewLock::RunUnlocked(std::function<void()> action)
{
    if (m_holder == std::this_thread::get_id())
        m_deferred.push_back(std::move(action));
    else
        action();
}

} // namespace Ostrel
