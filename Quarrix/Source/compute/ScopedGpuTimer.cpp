#include "Quarrix/Source/compute/ScopedGpuTimer.h"

#include <glad/gl.h>

#include <mutex>
#include <utility>

namespace Qrx
{
namespace
{
std::mutex tableMutex;
std::map<std::string, GpuTimerTable::Entry> table;
thread_local std::string currentPath;
} // namespace

void GpuTimerTable::Add(const std::string& path, double milliseconds)
{
    const std::lock_guard lock(tableMutex);
    Entry& entry = table[path];
    ++entry.count;
    entry.totalMs += milliseconds;
}

std::map<std::string, GpuTimerTable::Entry> GpuTimerTable::Snapshot()
{
    const std::lock_guard lock(tableMutex);
    return table;
}

ScopedGpuTimer::ScopedGpuTimer(std::string_view name, bool disabled) : m_running(!disabled)
{
    if (disabled)
        return;

    m_outerPath = currentPath;
    if (!currentPath.empty())
        currentPath += '@';
    currentPath += name;
    glFinish();
    m_start = std::chrono::steady_clock::now();
}

void ScopedGpuTimer::Stop()
{
    if (!std::exchange(m_running, false))
        return;

    glFinish();
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - m_start;
    GpuTimerTable::Add(currentPath, elapsed.count());
    currentPath = std::move(m_outerPath);
}
} // namespace Qrx
