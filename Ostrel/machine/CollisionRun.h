#pragma once

#include "Ostrel/host/MessageSink.h"
#include "Ostrel/machine/LimitEventChecker.h"

#include <condition_variable>
#include <deque>
#include <utility>

namespace Ostrel
{

/// The thread that sees a view's collision runs through: it follows the cut, which the render thread does while the
/// checker is pending, tells the host how far that is, and makes the report.
///
/// Runs queue up for one thread, so that starting one never waits and is safe under the view lock and inside the
/// listener. A run that did not finish always says so, with `ListenerCode::CollisionAborted`.
class CollisionRun
{
public:
    enum class Kind
    {
        Full,     ///< The host's: it makes a report and announces its end.
        LookAhead ///< Playback's: it only brings the stock's events up to date for the stop conditions.
    };

    /// All three must outlive it.
    CollisionRun(LimitEventChecker& checker, CallbackListener& listener, const MessageSink& sink);
    ~CollisionRun();

    /// Replaces a look-ahead run, and is refused while a full one is active. Without a toolpath the run ends at once.
    bool Start(Kind kind, bool hasToolpath);

    /// False when no run is active.
    bool Abort();

    /// Aborts the run and waits for the thread. Call it without the view lock, which the listener may ask for.
    void Shutdown();

    /// A run stops being active just before its end is announced, so that the host may start the next when it hears.
    std::optional<Kind> Active() const;

    /// Of the last full run: the stock's events, then the overtravel.
    std::vector<CollisionReportItem> Report() const;

private:
    struct Request
    {
        Kind kind;
        bool hasToolpath;
        std::stop_token abort;
    };

    void ThreadMain(const std::stop_token& shutdown);
    void SeeThrough(const Request& request);
    /// False when it was aborted.
    bool Follow(const Request& request);
    void Publish(std::span<const LimitReportEntry> limits);
    /// The progress bar hears of every run, the host's listener only of the host's.
    void ReportProgress(uint32_t percent, bool toListener);

    LimitEventChecker& m_checker;
    CallbackListener& m_listener;
    const MessageSink& m_sink;

    mutable std::mutex m_mutex;
    std::condition_variable m_requested;
    std::deque<Request> m_requests; ///< The first is running; all but the last are aborted.
    std::vector<CollisionReportItem> m_report;
    std::jthread m_thread; ///< Started by the first run.
};

} // namespace Ostrel
