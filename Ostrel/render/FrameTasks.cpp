#include "Ostrel/render/FrameTasks.h"

#include "Ostrel/machine/Machine.h"
#include "Ostrel/render/GotoTargets.h"
#include "Ostrel/render/Render.h"
#include "Ostrel/render/ViewCollisions.h"
#include "Ostrel/render/ViewGeometries.h"
#include "Ostrel/stock/SimulationWorkspace.h"
#include "Ostrel/tools/ToolTable.h"
#include "Ostrel/ui/UIManager.h"
#include "Platform/WindowSystem.h"

#include <algorithm>

namespace Ostrel
{

bool FrameTicket::Run(const std::function<bool()>& step)
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_abandoned || m_done)
            return true;
        try
        {
            if (!step())
                return false;
        }
        catch (...)
        {
            m_error = std::current_exception();
        }
        m_done = true;
    }
    m_completed.notify_all();
    return true;
}

void FrameTicket::Complete(bool answer)
{
    {
        const std::lock_guard lock(m_mutex);
        m_answer = answer;
        m_done = true;
    }
    m_completed.notify_all();
}

bool FrameTicket::Wait(std::stop_token closing)
{
    // Closing is read at a short interval rather than subscribed to: a std::stop_callback whose destructor races with
    // the request of stop waits on a semaphore that MinGW's GCC 12 library may never wake, and a call that waits here
    // would then outlive the view.
    constexpr std::chrono::milliseconds kClosingInterval(10);
    bool done = false;
    Platform::WaitServingWindows(
        [&](std::chrono::milliseconds timeout)
        {
            std::unique_lock lock(m_mutex);
            m_completed.wait_for(lock, std::min(timeout, kClosingInterval),
                                 [&] { return m_done || closing.stop_requested(); });
            if (!m_done && !closing.stop_requested())
                return false;
            // A step that has not completed the ticket by now never will: it must not outlive the caller's arguments.
            m_abandoned = !m_done;
            done = m_done;
            return true;
        });
    if (m_error)
        std::rethrow_exception(m_error);
    return done;
}

bool FrameTicket::IsComplete() const
{
    const std::lock_guard lock(m_mutex);
    return m_done;
}

bool FrameTicket::Answer() const
{
    const std::lock_guard lock(m_mutex);
    return m_answer;
}

template <>
InputBindings& PartOf<InputBindings>(Render& view)
{
    return view.Bindings();
}

template <>
ViewGeometries& PartOf<ViewGeometries>(Render& view)
{
    return view.Geometries();
}

template <>
HostUnits& PartOf<HostUnits>(Render& view)
{
    return view.m_units;
}

template <>
SimulationWorkspace& PartOf<SimulationWorkspace>(Render& view)
{
    return view.Workspace();
}

template <>
ViewMachine& PartOf<ViewMachine>(Render& view)
{
    return view.m_machine;
}

template <>
ViewCollisions& PartOf<ViewCollisions>(Render& view)
{
    return view.Collisions();
}

template <>
ViewToolpath& PartOf<ViewToolpath>(Render& view)
{
    return view.m_toolpath;
}

template <>
UI::State& PartOf<UI::State>(Render& view)
{
    return *view.Ui().Edit();
}

template <>
Camera* ShownPartOf<Camera>(Render& view)
{
    return view.GetCamera();
}

template <>
CollisionStart PartsOf<CollisionStart>(Render& view)
{
    return {view.Collisions(), view.GetToolpath(), view.Tools()};
}

template <>
StockWork PartsOf<StockWork>(Render& view)
{
    return {view.Workspace(), view.Units()};
}

template <>
SlotMounting PartsOf<SlotMounting>(Render& view)
{
    return {view.m_tools, view.GetMachine(), view.m_display};
}

template <>
StockRemovalChange PartsOf<StockRemovalChange>(Render& view)
{
    return {view.m_settings, view.Workspace(), view.m_playback};
}

template <>
CompareInUnits PartsOf<CompareInUnits>(Render& view)
{
    return {view.m_settings, view.m_units, view.Ui()};
}

template <>
ProjectionChoice PartsOf<ProjectionChoice>(Render& view)
{
    return {view.GetCamera(), view.m_display};
}

template <>
PlaybackMoves PartsOf<PlaybackMoves>(Render& view)
{
    return {view.GetToolpath(), view.m_host.Playback(), view.Ui()};
}

void Render::LeaveTask(FrameTask task)
{
    m_host.LeaveRequest(std::move(task));
}

void Render::LeaveStep(std::shared_ptr<FrameTicket> ticket, std::function<bool(Render&)> step, uint8_t changes,
                       bool firstRound)
{
    // A step that is not done runs again in the next frame, which comes at its own pace, or a long wait would make the
    // loop spin; and getters do not wait for those later rounds.
    const auto run = [this, ticket, step, changes](Render& view)
    {
        if (!ticket->Run([&] { return step(view); }))
            LeaveStep(ticket, step, changes, false);
    };
    FrameTask task{run, {}, changes, firstRound};
    if (firstRound)
        m_host.LeaveRequest(std::move(task));
    else
        m_host.LeaveForTheNextFrame(std::move(task));
}

bool Render::RunTaskUntil(const std::function<bool(Render&, bool last)>& step, uint8_t changes)
{
    // The render thread, in the host's listener, has no frame to wait for: it runs the step once, and the step does
    // there what it can.
    const bool last = IsRenderThread();
    auto ticket = std::make_shared<FrameTicket>();
    // A frame publishes what its steps changed once it has drawn; the caller returns after that, so that a question
    // asked next answers as the step left the view. The ticket's lock orders the write before the caller's read.
    std::shared_ptr<FrameTicket> published;
    LeaveStep(
        ticket,
        [&step, &published, last](Render& view)
        {
            const bool done = step(view, last) || last;
            if (done && !last)
                published = view.Host().Requests().TicketForPublication();
            return done;
        },
        changes, true);

    // While it waits, an idle view keeps the full rate.
    ++m_waitingCalls;
    struct Leave
    {
        std::atomic<unsigned>& calls;
        ~Leave() { --calls; }
    } leave{m_waitingCalls};

    // So does a thread that holds the lock, which no frame could take from it; it gives the lock up while it waits.
    if (last || m_lock.IsHeldByThisThread())
    {
        std::unique_lock<ViewLock> lock(m_lock, std::defer_lock);
        if (!m_lock.IsHeldByThisThread())
            lock.lock();
        ApplyHostRequests();
        if (!last && !ticket->IsComplete())
        {
            const ViewLock::Released released(m_lock);
            return ticket->Wait(m_signals.ClosingToken());
        }
        // An export that holds the lock publishes what the step changed as it lets the lock go.
        return ticket->Wait(m_signals.ClosingToken());
    }
    if (!ticket->Wait(m_signals.ClosingToken()))
        return false;
    // The step is done; should the view close before it publishes, there is nothing more to read.
    if (published)
        published->Wait(m_signals.ClosingToken());
    return true;
}

bool Render::AwaitTasks(uint8_t reads)
{
    const std::shared_ptr<FrameTicket> settled = m_host.Requests().TicketForSettled(reads);
    if (!settled)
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
    return settled->Wait(m_signals.ClosingToken());
}

void Render::PublishTables()
{
    const uint64_t tools = Tools().Version();
    const uint64_t geometries = m_geometries->Version();
    m_host.ToolTableReading().Refresh(tools, [&] { return OwnedToolTable(Tools().GetToolTable()); });
    m_host.CompensationReading().Refresh(tools,
                                         [&]
                                         {
                                             const CompensationTable table = Tools().GetCompensationTable();
                                             return std::vector(table.entries, table.entries + table.count);
                                         });
    m_host.GeometriesReading().Refresh(geometries, [&] { return m_geometries->List(); });
    m_host.FindableGeometriesReading().Refresh(geometries, [&] { return m_geometries->Findable(); });
}

HostArray<CollisionReportItem> Render::HandCollisionReport()
{
    m_host.HandedReport().Set(m_collisions->Run().Report());
    return ToHostArray(m_host.HandedReport().Hand());
}

bool Render::StartCollisionRunFromHost()
{
    // A run started after a change that is still on its way would be cut short by it; so it waits for that.
    if (m_host.Requests().HasUnsettledTasks(Changes::Any))
    {
        const auto start = [](const CollisionStart& parts)
        { return parts.collisions.StartFull(parts.toolpath, parts.tools); };
        if (!AskFrameOn<CollisionStart>(start, Changes::Nothing).value_or(false))
            return false;
        m_signals.RequestFrame();
        return true;
    }

    if (!m_collisions->Run().Start(CollisionRun::Kind::Full, m_host.Playback().HasToolpath()))
        return false;
    LeaveTask(TaskOn<CollisionStart>([](const CollisionStart& parts)
                                     { ViewCollisions::WarnOfUnknownTools(parts.toolpath, parts.tools); }));
    return true;
}

bool Render::AbortCollisionRunFromHost()
{
    return AwaitTasks(Changes::Any) && m_collisions->Run().Abort();
}

} // namespace Ostrel
