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

/// The lock of what the render thread owns of a view. The render thread holds it for a frame; the 3D mouse's thread
/// takes it to move the camera, and a task that an export in the host's listener runs on the render thread takes it
/// between the frame's steps. Host threads never take it: what they share with the view has locks of its own
/// (HostSide.h), and what needs a frame they leave as a task.
///
/// It is granted in order of arrival, so that a busy frame loop cannot starve the 3D mouse. It is not recursive.
class ViewLock
{
public:
    /// Gives the held lock up for a scope: around a dialog, a sleep, or the join of a thread that may call the host.
    /// The 3D mouse may move the camera meanwhile. What was left to run unlocked waits until the lock is let go for
    /// good, so that the host's listener is called between the frame's steps.
    class Released
    {
    public:
        explicit Released(ViewLock& lock) : m_lock(lock) { m_lock.Release(); }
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
    /// it, else as soon as it lets go of it (not when it gives it up for a scope).
    void RunUnlocked(std::function<void()> action);

private:
    /// Lets go, keeping what was left to run unlocked.
    void Release();

    std::mutex m_mutex;
    std::condition_variable m_turnChanged;
    uint64_t m_nextTicket = 0;
    uint64_t m_turn = 0;

    std::atomic<std::thread::id> m_holder;
    std::vector<std::function<void()>> m_deferred; ///< The holder's.
};

} // namespace Ostrel
