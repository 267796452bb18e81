#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <map>
#include <string>
#include <string_view>

namespace Qrx
{
/// The time spent in every timed scope of the process, by path: the names of the nested timers joined by "@".
class GpuTimerTable
{
public:
    struct Entry
    {
        uint64_t count = 0;
        double totalMs = 0.0;
        /// Of all threads of the process, the driver's among them: on a renderer that runs on the processor's cores it
        /// varies much less with the load of the machine than the time on the clock.
        double processorMs = 0.0;
    };

    static void Add(const std::string& path, double milliseconds, double processorMilliseconds);
    static std::map<std::string, Entry> Snapshot();
};

/// Adds the time of its scope to the table; a disabled one does nothing at all.
///
/// A profiling build waits for the GPU at both ends, so that the time is that of the work issued in the scope. Any
/// other build never waits: a GPU queues work and would stall at every scope of a hot path. Its time is then that of
/// issuing the work, which is the GPU's time only on a renderer that runs each command before the call returns.
class ScopedGpuTimer
{
public:
    explicit ScopedGpuTimer(std::string_view name, bool disabled = false);
    ~ScopedGpuTimer() { Stop(); }
    ScopedGpuTimer(const ScopedGpuTimer&) = delete;
    ScopedGpuTimer& operator=(const ScopedGpuTimer&) = delete;

    /// Ends the scope early.
    void Stop();

private:
    bool m_running;
    std::chrono::steady_clock::time_point m_start;
    std::clock_t m_processorStart = 0;
    std::string m_path; ///< The names of the timers it runs in and its own, joined by '@'.
    const ScopedGpuTimer* m_outer = nullptr;
};
} // namespace Qrx
