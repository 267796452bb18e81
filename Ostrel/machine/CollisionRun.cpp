#include "Ostrel/machine/CollisionRun.h"

#include "Ostrel/host/ErrorList.h"

namespace Ostrel
{
namespace
{

constexpr std::chrono::milliseconds kProgressPeriod{100};
constexpr uint32_t kComplete = 100;

} // namespace

CollisionRun::CollisionRun(LimitEventChecker& checker, CallbackListener& listener, const MessageSink& sink)
    : m_checker(checker), m_listener(listener), m_sink(sink)
{
}

CollisionRun::~CollisionRun()
{
    Shutdown();
}

void CollisionRun::Shutdown()
{
    Abort();
    {
        const std::lock_guard lock(m_mutex);
        m_thread.request_stop();
    }
    m_requested.notify_all();
    m_thread = {};
}

bool CollisionRun::Start(Kind kind, bool hasToolpath)
{
    const std::lock_guard lock(m_mutex);
    if (!m_requests.empty() && m_requests.back().kind == Kind::Full)
        return false;

    if (!m_thread.joinable())
        m_thread = std::jthread([this](std::stop_token shutdown) { ThreadMain(shutdown); });
    if (kind == Kind::Full)
        m_report.clear();
    m_requests.push_back({kind, hasToolpath, m_checker.BeginRun()});
    if (hasToolpath)
        m_checker.RequestCutEvents();
    m_requested.notify_one();
    return true;
}

bool CollisionRun::Abort()
{
    const std::lock_guard lock(m_mutex);
    m_checker.AbortRun();
    return !m_requests.empty();
}

std::optional<CollisionRun::Kind> CollisionRun::Active() const
{
    const std::lock_guard lock(m_mutex);
    return m_requests.empty() ? std::nullopt : std::optional(m_requests.back().kind);
}

std::vector<CollisionReportItem> CollisionRun::Report() const
{
    const std::lock_guard lock(m_mutex);
    return m_report;
}

void CollisionRun::ThreadMain(const std::stop_token& shutdown)
{
    // The worker waits for the stop as for a request, under the mutex that Shutdown requests it under; a wait that
    // subscribed to the stop token would leave a callback to race with the request (see FrameTicket::Wait).
    std::unique_lock lock(m_mutex);
    for (;;)
    {
        m_requested.wait(lock, [&] { return !m_requests.empty() || shutdown.stop_requested(); });
        if (m_requests.empty())
            return;
        const Request request = m_requests.front();
        lock.unlock();
        SeeThrough(request);
        lock.lock();
    }
}

void CollisionRun::SeeThrough(const Request& request)
{
    bool finished = false;
    try
    {
        finished = !request.hasToolpath || Follow(request);
    }
    catch (...)
    {
        AddCurrentException();
    }

    // A look-ahead run is the playback's own, and the host hears nothing of it: it started no run.
    if (!finished && request.kind == Kind::Full)
        m_listener.Notify(ListenerCode::CollisionAborted, 0);
    {
        const std::lock_guard lock(m_mutex);
        m_requests.pop_front();
    }
    if (request.kind == Kind::Full)
    {
        ReportTask(m_sink, TaskKind::CollisionFinished);
        m_listener.Notify(ListenerCode::CollisionFinished, kComplete);
    }
}

bool CollisionRun::Follow(const Request& request)
{
    const bool full = request.kind == Kind::Full;
    const std::vector<LimitReportEntry> limits =
        full ? m_checker.BuildLimitReport(request.abort) : std::vector<LimitReportEntry>();

    // A new stock makes the cut pending again, so the stages may come round more than once.
    CutStage stage = CutStage::Pending;
    while (stage != CutStage::Measured && !request.abort.stop_requested())
    {
        const CutStage previous = std::exchange(stage, m_checker.WaitWhile(stage, request.abort, kProgressPeriod));
        if (stage == CutStage::Pending)
            ReportProgress(m_checker.Progress(), full);
        else if (full && previous == CutStage::Pending)
        {
            Publish(limits);
            ReportProgress(kComplete, full);
        }
    }

    // The cut may have come round unseen; and an aborted run still hands over what it has.
    if (full)
        Publish(limits);
    return !request.abort.stop_requested();
}

void CollisionRun::Publish(std::span<const LimitReportEntry> limits)
{
    std::vector<CollisionReportItem> report;
    for (const EventReportItem& event : m_checker.BuildEventReport())
        report.push_back(ToHostItem(event));
    for (const LimitReportEntry& entry : limits)
        report.push_back(ToHostItem(entry));

    const std::lock_guard lock(m_mutex);
    m_report = std::move(report);
}

void CollisionRun::ReportProgress(uint32_t percent, bool toListener)
{
    ReportTask(m_sink, TaskKind::CollisionProgress, percent);
    if (toListener)
        m_listener.Notify(ListenerCode::CollisionProgress, static_cast<int32_t>(percent));
}

} // namespace Ostrel
