#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Ostrel
{

/// The one lock of a view. The render thread holds it for a frame and an export for a call, so everything the view owns
/// is guarded by it, except what a worker thread shares.
///
/// It is granted in order of arrival, so that a busy frame loop cannot starve the host. It is not recursive.
class ViewLock
{
public:
    /// Gives the held lock up for a scope: around a dialog, a sleep, or the join of a thread that may call the host.
    /// Exports run meanwhile, so whatever they can change must be looked at afresh afterwards.
    class Released
    {
    public:
        explicit Released(ViewLock& lock) : m_lock(lock) { m_lock.unlock(); }
        ~Released() { m_lock.lock(); }

        Released(const Released&) = delete;
        Released& operator=(const Released&) = delete;

    private:
        ViewLock& m_lock;
    };

    void lock();
    void unlock();

    bool IsHeldByThisThread() const { return m_holder == std::this_thread::get_id(); }

    /// Runs `action`, which must not throw, on this thread and outside the lock: at once when the thread does not hold
    /// it, else as soon as it lets go.
    void RunUnlocked(std::function<void()> action);

private:
    std::mutex m_mutex;
    std::condition_variable m_turnChanged;
    uint64_t m_nextTicket = 0;
    uint64_t m_turn = 0;

    std::atomic<std::thread::id> m_holder;
    std::vector<std::function<void()>> m_deferred; ///< The holder's.
};

} // namespace Ostrel
