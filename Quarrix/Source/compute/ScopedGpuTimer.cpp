#include "Quarrix/Source/compute/ScopedGpuTimer.h"

#include "Quarrix/Source/gl/OpenGLObjectContext.h"

#include <mutex>
#include <utility>

namespace Qrx
{
namespace
{
std::mutex tableMutex;
std::map<std::string, GpuTimerTable::Entry> table;
thread_local std::string currentPath;

/// Scopes that only compute on the CPU may run on a thread without a context.
void AwaitGpu()
{
    if (OpenGLObjectContext::CurrentContext())
        glFinish();
}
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
    AwaitGpu();
    m_start = std::chrono::steady_clock::now();
}

void ScopedGpuTimer::Stop()
{
    if (!std::exchange(m_running, false))
        return;

    AwaitGpu();
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - m_start;
    GpuTimerTable::Add(currentPath, elapsed.count());
    currentPath = std::move(m_outerPath);
}
} // namespace Qrx
