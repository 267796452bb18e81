/*
 * Keeps a snapshot of toolpath, kinematics and tool limits, checks it for travel beyond the limits
 * on a worker thread, and holds what a collision run reports. A setter swaps in a new snapshot;
 * `StartLimitCheck` sends the worker over the current one, and the result is stored together with
 * the snapshot that it came from. The cut's side moves the stage from pending to delivered to
 * measured, and each change wakes a run that sits in `WaitWhile`. Results and stage are guarded by
 * `m_mutex`, but the long computations work on copies after it is released.
 */
#include "Ostrel/machine/LimitEventChecker.h"

#include "Ostrel/host/ErrorList.h"
#include "Ostrel/tools/ToolTableSnapshot.h"

#include <algorithm>
#include <cmath>

namespace Ostrel
{
namespace
{

constexpr float kSameTolerance = 1e-7f;

/// The odd modes check only some of the moves, so that what they found says nothing about the others.
bool ChecksSomeMoves(CollisionMode mode)
{
    return mode == CollisionMode{1} || mode == CollisionMode::OnlyRapidMoves;
}

// The same mode keeps the results, even an odd one; a change of mode keeps them only when neither
// the old nor the new one is odd. A tolerance that goes from 0.01 to 0.02 drops them in any mode,
// since the difference of 0.01 is far above 1e-7.
bool KeepsPairCollisions(const CollisionDetectionSettings& before, const CollisionDetectionSettings& after)
{
    return std::abs(after.tolerance - before.tolerance) <= kSameTolerance &&
           (after.mode == before.mode || !(ChecksSomeMoves(before.mode) || ChecksSomeMoves(after.mode)));
}

// Merges the axes' separate lists into the ascending order that the binary search in
// `FindNextLimitEvent` relies on. The stable sort leaves peaks at the same position in the order
// of the axes.
std::vector<LimitEventTime> PeaksInOrder(std::span<const AxisLimitEvents> axes)
{
    std::vector<LimitEventTime> peaks;
    for (const AxisLimitEvents& axis : axes)
        for (const LimitEvent& event : axis.events)
            peaks.push_back({event.peak, axis.axis});
    std::ranges::stable_sort(peaks, {}, &LimitEventTime::position);
    return peaks;
}

} // namespace

struct LimitEventChecker::LimitInputs
{
    const ToolpathData* toolpath = nullptr;
    Kinematics kinematics;
    ToolLimitTable tools;
};

struct LimitEventChecker::LimitResult
{
    // Tells what was checked. Sharing ownership keeps the old snapshot's address from being reused
    // while the result lives, so comparing pointers is enough.
    std::shared_ptr<const LimitInputs> inputs;
    std::vector<AxisLimitEvents> axes;
    std::vector<LimitEventTime> peaks;
};

// Both pointers start non-null, so readers need to test only the toolpath. The first result has no
// inputs and thus never counts as current.
LimitEventChecker::LimitEventChecker(const UiLabelTable& labels)
    : m_labels(labels), m_inputs(std::make_shared<LimitInputs>()), m_limitResult(std::make_shared<LimitResult>())
{
}

LimitEventChecker::~LimitEventChecker() = default;

// Changes a copy and swaps it in, so that a worker or report holding the old snapshot goes on
// reading unchanged data. The pairs' collisions belong to the old inputs and are dropped under the
// same lock. `change` runs with the mutex held and must not call a method that takes it.
template <class Change>
void LimitEventChecker::ChangeInputs(const Change& change)
{
    const std::lock_guard lock(m_mutex);
    auto inputs = std::make_shared<LimitInputs>(*m_inputs);
    change(*inputs);
    m_inputs = std::move(inputs);
    m_pairCollisions = {};
}

void LimitEventChecker::SetToolpath(const ToolpathData& toolpath)
{
    AbortRun();
    ChangeInputs([&](LimitInputs& inputs) { inputs.toolpath = &toolpath; });
}

void LimitEventChecker::SetKinematics(const Kinematics& kinematics)
{
    ChangeInputs([&](LimitInputs& inputs) { inputs.kinematics = kinematics; });
}

void LimitEventChecker::SetToolSnapshot(const ToolTableSnapshot& snapshot)
{
    AbortRun();
    ChangeInputs([&](LimitInputs& inputs) { inputs.tools = snapshot.GetToolLimitRecords(); });
}

void LimitEventChecker::SetSettings(const CollisionDetectionSettings& settings)
{
    const std::lock_guard lock(m_mutex);
    // Must precede the assignment below, which overwrites the settings that the collisions were
    // found with.
    if (!KeepsPairCollisions(m_settings, settings))
        m_pairCollisions = {};
    m_settings = settings;
}

CollisionDetectionSettings LimitEventChecker::GetSettings() const
{
    const std::lock_guard lock(m_mutex);
    return m_settings;
}

void LimitEventChecker::ClearEvents()
{
    SetPairCollisions({});
}

void LimitEventChecker::Reset()
{
    AbortRun();
    ClearEvents();
}

void LimitEventChecker::StartLimitCheck()
{
    // A mutex of its own, because the join below waits for a worker that may need `m_mutex`;
    // holding that one here would deadlock.
    const std::lock_guard lock(m_workerMutex);
    m_limitWorker = {}; // Stops and joins the last one, which can then no longer overwrite a newer result.
    m_limitWorker = std::jthread([this](std::stop_token stop) { RunLimitWorker(stop); });
}

void LimitEventChecker::RunLimitWorker(const std::stop_token& stop)
{
    try
    {
        std::unique_lock lock(m_mutex);
        const std::shared_ptr<const LimitInputs> inputs = m_inputs;
        lock.unlock();
        if (!inputs->toolpath)
            return;

        const auto axes = ComputeLimitEvents(*inputs->toolpath, inputs->kinematics, inputs->tools, stop);
        if (!axes)
            return;
        // Stored even if the inputs were replaced meanwhile; `BuildLimitReport` sees from the
        // pointer that it is out of date.
        auto result = std::make_shared<LimitResult>(LimitResult{inputs, *axes, PeaksInOrder(*axes)});
        lock.lock();
        m_limitResult = std::move(result);
    }
    catch (...)
    {
        // An exception that left the thread's function would terminate the process.
        AddCurrentException();
    }
}

std::optional<LimitEventTime> LimitEventChecker::FindNextLimitEvent(double position) const
{
    const std::lock_guard lock(m_mutex);
    // Strictly after: with peaks at 0.2 and 0.5, position 0.2 gives 0.5, so stepping on from a
    // found peak does not return it again.
    const auto next = std::ranges::upper_bound(m_limitResult->peaks, position, {}, &LimitEventTime::position);
    return next == m_limitResult->peaks.end() ? std::nullopt : std::optional(*next);
}

void LimitEventChecker::SetPairCollisions(PairCollisions collisions)
{
    const std::lock_guard lock(m_mutex);
    m_pairCollisions = std::move(collisions);
}

NextCollision LimitEventChecker::FindNextCollision(double position, double limit) const
{
    const std::lock_guard lock(m_mutex);
    return Ostrel::FindNextCollision(m_pairCollisions, position, limit, m_labels);
}

std::pair<double, double> LimitEventChecker::CheckedRange() const
{
    const std::lock_guard lock(m_mutex);
    return {m_pairCollisions.rangeStart, m_pairCollisions.rangeEnd};
}

void LimitEventChecker::RequestCutEvents()
{
    const std::lock_guard lock(m_mutex);
    m_cutEvents = {};
    m_progress = 0;
    m_stage = CutStage::Pending;
    m_stageChanged.notify_all();
}

bool LimitEventChecker::IsPending() const
{
    const std::lock_guard lock(m_mutex);
    return m_stage == CutStage::Pending;
}

void LimitEventChecker::SetCutEvents(CutEventBundle bundle)
{
    const std::lock_guard lock(m_mutex);
    m_progress = bundle.percent;
    // An unfinished bundle updates only the percentage; its lists are not taken and nobody is
    // woken.
    if (!bundle.done)
        return;
    m_cutEvents = std::move(bundle.events);
    m_stage = CutStage::Delivered;
    m_stageChanged.notify_all();
}

void LimitEventChecker::SetFinalStockMeasured()
{
    const std::lock_guard lock(m_mutex);
    // Otherwise a measurement that arrives after `RequestCutEvents` would end the wait before the
    // new events are there.
    if (m_stage != CutStage::Delivered)
        return;
    m_stage = CutStage::Measured;
    m_stageChanged.notify_all();
}

std::stop_token LimitEventChecker::BeginRun()
{
    AbortRun();
    const std::lock_guard lock(m_mutex);
    // A stop source that was asked to stop stays that way, so each run needs a fresh one.
    m_runAbort = {};
    return m_runAbort.get_token();
}

void LimitEventChecker::AbortRun()
{
    std::unique_lock lock(m_mutex);
    // The copy shares the stop state. `request_stop` runs registered callbacks on this thread, so
    // the mutex is released first in case one needs it.
    std::stop_source abort = m_runAbort;
    lock.unlock();
    abort.request_stop();
    // WaitWhile reads the stop under the mutex rather than subscribing to it (see FrameTicket::Wait).
    lock.lock();
    m_stageChanged.notify_all();
}

CutStage LimitEventChecker::WaitWhile(CutStage stage, const std::stop_token& abort, std::chrono::milliseconds patience)
{
    std::unique_lock lock(m_mutex);
    // Getting `stage` back means an abort or a timeout; the caller has to look at its token to
    // tell which.
    m_stageChanged.wait_for(lock, patience, [&] { return m_stage != stage || abort.stop_requested(); });
    return m_stage;
}

uint32_t LimitEventChecker::Progress() const
{
    const std::lock_guard lock(m_mutex);
    return m_progress;
}

std::vector<LimitReportEntry> LimitEventChecker::BuildLimitReport(const std::stop_token& abort) const
{
    std::unique_lock lock(m_mutex);
    const std::shared_ptr<const LimitInputs> inputs = m_inputs;
    const std::shared_ptr<const LimitResult> stored = m_limitResult;
    lock.unlock();

    if (!inputs->toolpath)
        return {};
    if (stored->inputs == inputs)
        return Ostrel::BuildLimitReport(*inputs->toolpath, stored->axes);

    // Checks on the calling thread and does not store the result, so a second call repeats the
    // work until the worker has caught up.
    const auto axes = ComputeLimitEvents(*inputs->toolpath, inputs->kinematics, inputs->tools, abort);
    return axes ? Ostrel::BuildLimitReport(*inputs->toolpath, *axes) : std::vector<LimitReportEntry>();
}

std::vector<EventReportItem> LimitEventChecker::BuildEventReport() const
{
    // Copies, because the toolpath's lock must not be taken inside this one.
    std::unique_lock lock(m_mutex);
    const ToolpathData* toolpath = m_inputs->toolpath;
    const PairCollisions collisions = m_pairCollisions;
    const CutEventLists events = m_cutEvents;
    const CollisionDetectionSettings settings = m_settings;
    lock.unlock();

    if (!toolpath)
        return {};
    return Ostrel::BuildEventReport(*toolpath, collisions, events, settings, m_labels);
}

} // namespace Ostrel
