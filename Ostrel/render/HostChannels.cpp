/*
 * Carries a view's reports out by two routes. Listener codes pass through the view lock's
 * RunUnlocked to the host's listener, while task messages go to a sink chosen once at
 * construction: the host's window, or a map of percentages that TakeProgress empties. That map has
 * a mutex of its own, so gathering progress needs no view lock.
 */
#include "Ostrel/render/HostChannels.h"

#include "Ostrel/host/ErrorList.h"
#include "Ostrel/render/ViewLock.h"
#include "Platform/Window.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace Ostrel
{
namespace
{

thread_local const HostChannels* notifyingChannels = nullptr;

/// The progress bar's task for a kind of message; cutting and meshing count as one.
std::optional<uint32_t> ProgressTask(TaskKind kind)
{
    constexpr auto kUnnamedProgress = TaskKind{4};
    if (kind == TaskKind::StockMeshProgress)
        kind = TaskKind::CutProgress;

    constexpr TaskKind kShown[] = {TaskKind::CollisionProgress, kUnnamedProgress, TaskKind::CutProgress,
                                   TaskKind::StockExportProgress, TaskKind::TargetPartProgress};
    return std::ranges::count(kShown, kind) ? std::optional(static_cast<uint32_t>(kind)) : std::nullopt;
}

} // namespace

HostChannels::HostChannels(WindowHandle hostWindow, ViewLock& lock) : m_lock(lock)
{
    if (hostWindow)
        m_sink = std::bind_front(Platform::PostWindowMessage, hostWindow);
    else
        m_sink = std::bind_front(&HostChannels::ForwardProgress, this);
}

void HostChannels::Notify(ListenerCode code, int32_t value)
{
    // The values are captured by copy, since the call may run only after Notify has returned.
    m_lock.RunUnlocked([=, this] { CallListener(code, value); });
}

void HostChannels::CallListener(ListenerCode code, int32_t value) const
{
    // Kept so that a listener call nested in another on this thread gives the outer mark back when
    // it ends. An exception is swallowed above the restoring line, so that line is reached either
    // way.
    const HostChannels* outer = std::exchange(notifyingChannels, this);
    try
    {
        NotifyListener(m_listener, code, value);
    }
    catch (...)
    {
        AddCurrentException();
    }
    notifyingChannels = outer;
}

bool HostChannels::IsNotifyingOnThisThread() const
{
    return notifyingChannels == this;
}

void HostChannels::ForwardProgress(uint32_t message, uint64_t kind, int64_t percent)
{
    const std::optional<uint32_t> task = ProgressTask(static_cast<TaskKind>(kind));
    if (message != kTaskMessage || !task)
        return;

    const std::lock_guard lock(m_progressMutex);
    // Overwrites the task's last value: cutting at 30 and then meshing at 45 leave a single entry
    // of 45, under the cutting task.
    m_progress[*task] = static_cast<uint32_t>(percent);
}

std::map<uint32_t, uint32_t> HostChannels::TakeProgress()
{
    const std::lock_guard lock(m_progressMutex);
    return std::exchange(m_progress, {});
}

} // namespace Ostrel
