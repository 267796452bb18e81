#pragma once

#include <chrono>
#include <cstdint>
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
    };

    static void Add(const std::string& path, double milliseconds);
    static std::map<std::string, Entry> Snapshot();
};

/// Adds the GPU time of the work issued in its scope to the table. It waits for the GPU at both ends; a disabled one
/// does nothing at all.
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
    std::string m_path; ///< The names of the timers it runs in and its own, joined by '@'.
    const ScopedGpuTimer* m_outer = nullptr;
};
} // namespace Qrx
