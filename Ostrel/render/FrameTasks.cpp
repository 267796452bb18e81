#include "Ostrel/render/FrameTasks.h"

#include "Ostrel/machine/CollisionRun.h"
#include "Ostrel/machine/Machine.h"
#include "Ostrel/render/Render.h"
#include "Ostrel/stock/SimulationWorkspace.h"
#include "Ostrel/tools/ToolTable.h"
#include "Platform/WindowSystem.h"

namespace Ostrel
{

void TaskWait::Run(const std::function<void()>& body)
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_abandoned)
            return;
        try
        {
            body();
        }
        catch (...)
        {
            m_error = std::current_exception();
        }
        m_done = true;
    }
    m_ran.notify_all();
}

bool TaskWait::Wait(std::stop_token closing)
{
    bool done = false;
    Platform::WaitServingWindows(
        [&](std::chrono::milliseconds timeout)
        {
            std::unique_lock lock(m_mutex);
            m_ran.wait_for(lock, closing, timeout, [this] { return m_done; });
            if (!m_done && !closing.stop_requested())
                return false;
            // A task that has not run by now never will: its body must not outlive the caller's arguments.
            m_abandoned = !m_done;
            done = m_done;
            return true;
        });
    if (m_error)
        std::rethrow_exception(m_error);
    return done;
}

void Render::LeaveTask(FrameTask task)
{
    m_host.LeaveRequest(std::move(task));
    m_signals.RequestFrame();
}

bool Render::RunTaskAndWait(std::function<void(Render&)> body, uint8_t changes)
{
    return RunTask(std::move(body), changes, true);
}

bool Render::RunTask(std::function<void(Render&)> body, uint8_t changes, bool askForFrame)
{
    auto wait = std::make_shared<TaskWait>();
    m_host.LeaveRequest(
        FrameTask{[wait, body = std::move(body)](Render& view) { wait->Run([&] { body(view); }); }, {}, changes});

    // Inside the host's listener there is no frame to wait for: the render thread runs the task itself, as does a
    // thread that holds the lock, which no frame could take from it.
    if (IsRenderThread() || m_lock.IsHeldByThisThread())
    {
        std::unique_lock<ViewLock> lock(m_lock, std::defer_lock);
        if (!m_lock.IsHeldByThisThread())
            lock.lock();
        ApplyHostRequests();
    }
    else if (askForFrame)
        m_signals.RequestFrame();
    return wait->Wait(m_signals.ClosingToken());
}

bool Render::RunTaskUntil(const std::function<bool(Render&, bool last)>& step)
{
    // The render thread, in the host's listener, has no frame to wait for.
    const bool last = IsRenderThread();
    bool done = false;
    for (bool firstRound = true; !done; firstRound = false)
    {
        // Each round checks once a frame; later rounds leave the pace to the frame loop, or a long wait would make it
        // spin.
        const uint64_t finishedFrames = m_signals.FinishedFrames();
        if (!RunTask([&](Render& view) { done = step(view, last) || last; }, Changes::Nothing, firstRound))
            return false;
        if (done)
            break;
        if (m_lock.IsHeldByThisThread())
        {
            const ViewLock::Released released(m_lock);
            m_signals.WaitForFrameAfter(finishedFrames);
        }
        else
            m_signals.WaitForFrameAfter(finishedFrames);
        if (IsClosing())
            return false;
    }
    return true;
}

bool Render::AwaitTasks(uint8_t reads)
{
    if (!m_host.Requests().HasUnsettledTasks(reads))
        return true;

    if (IsRenderThread() || m_lock.IsHeldByThisThread())
    {
        std::unique_lock<ViewLock> lock(m_lock, std::defer_lock);
        if (!m_lock.IsHeldByThisThread())
            lock.lock();
        ApplyHostRequests();
        PublishReadings();
        return true;
    }
    m_signals.RequestFrame();
    return m_host.Requests().AwaitSettled(reads, m_signals.ClosingToken());
}

void Render::PublishTables()
{
    m_host.ToolTableReading().Set(OwnedToolTable(m_tools->GetToolTable()));
    const CompensationTable compensation = m_tools->GetCompensationTable();
    m_host.CompensationReading().Set({compensation.entries, compensation.entries + compensation.count});
    m_host.GeometriesReading().Set(GetGeometries());
    m_host.FindableGeometriesReading().Set(GetFindableGeometries());
}

HostArray<CollisionReportItem> Render::HandCollisionReport()
{
    m_host.HandedReport().Set(m_collisionRun->Report());
    return ToHostArray(m_host.HandedReport().Hand());
}

bool Render::StartCollisionRunFromHost()
{
    // A run started after a change that is still on its way would be cut short by it; so it waits for that.
    if (m_host.Requests().HasUnsettledTasks(Changes::Any))
        return AskFrame([](Render& view) { return view.StartCollisionDetection(); }, Changes::Nothing).value_or(false);

    if (!m_collisionRun->Start(CollisionRun::Kind::Full, m_host.Playback().HasToolpath()))
        return false;
    LeaveTask({[](Render& view) { view.WarnOfUnknownTools(); }, {}, Changes::Nothing});
    return true;
}

bool Render::AbortCollisionRunFromHost()
{
    return AwaitTasks(Changes::Any) && m_collisionRun->Abort();
}

} // namespace Ostrel
