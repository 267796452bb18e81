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
// The innermost running timer of the thread. A plain pointer: a thread-local object with a destructor would be
// destroyed at the thread's end, which the Windows toolchain's emulated thread-local storage may already have freed.
thread_local const ScopedGpuTimer* t_innermost = nullptr;

/// Scopes that only compute on the CPU may run on a thread without a context.
void AwaitGpu()
{
#ifdef QRX_PROFILE_KERNELS
    if (OpenGLObjectContext::CurrentContext())
        glFinish();
#endif
}
} // namespace

void GpuTimerTable::Add(const std::string& path, double milliseconds, double processorMilliseconds)
{
    const std::lock_guard lock(tableMutex);
    Entry& entry = table[path];
    ++entry.count;
    entry.totalMs += milliseconds;
    entry.processorMs += processorMilliseconds;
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

    m_outer = t_innermost;
    m_path = m_outer ? m_outer->m_path + '@' + std::string(name) : std::string(name);
    t_innermost = this;
    AwaitGpu();
    m_start = std::chrono::steady_clock::now();
    m_processorStart = std::clock();
}

void ScopedGpuTimer::Stop()
{
    if (!std::exchange(m_running, false))
        return;

    AwaitGpu();
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - m_start;
    const double processorMs = 1000.0 * static_cast<double>(std::clock() - m_processorStart) / CLOCKS_PER_SEC;
    GpuTimerTable::Add(m_path, elapsed.count(), processorMs);
    t_innermost = m_outer;
}
} // namespace Qrx
