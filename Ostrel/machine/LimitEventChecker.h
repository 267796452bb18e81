#pragma once

#include "Ostrel/kinematics/Kinematics.h"
#include "Ostrel/machine/EventReport.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace Ostrel
{

struct ToolTableSnapshot;

/// Where an axis is farthest beyond its travel, as a fraction of the toolpath's distance.
struct LimitEventTime
{
    double position = 0.0;
    AxisLetterCode axis = AxisLetterCode::None;
};

/// How far the cut that a collision run waits for has come.
enum class CutStage
{
    Pending,
    Delivered, ///< Its events are there.
    Measured   ///< And so is the volume that it left.
};

/// What a view knows of the faults along its toolpath. It checks the travel limits on a worker thread whenever its
/// inputs change, takes the events of the stock cut from the render thread, and makes the reports of a collision run.
///
/// Any thread may call it. It calls nothing back and takes no lock but its own and the toolpath's, so it is safe under
/// the view lock. Positions are fractions of the toolpath's total distance.
class LimitEventChecker
{
public:
    /// `labels` must outlive it, and not change once a run has started.
    explicit LimitEventChecker(const UiLabelTable& labels);
    ~LimitEventChecker();

    // ---- Inputs. Follow a change with `StartLimitCheck`.

    /// Call it for every new content of the toolpath, which must outlive the checker. It enables the limit check and
    /// aborts the collision run.
    void SetToolpath(const ToolpathData& toolpath);
    void SetKinematics(const Kinematics& kinematics);
    /// Aborts the collision run.
    void SetToolSnapshot(const ToolTableSnapshot& snapshot);

    /// The tolerance is in millimetres. A change that invalidates the pairs' collisions drops them.
    void SetSettings(const CollisionDetectionSettings& settings);
    CollisionDetectionSettings GetSettings() const;

    /// Drops the pairs' collisions; the limit events stay.
    void ClearEvents();
    /// The same, and aborts the collision run.
    void Reset();

    // ---- Travel limits

    /// Restarts the worker. Do not hold the toolpath's lock: it waits for the previous worker.
    void StartLimitCheck();

    /// The first peak after `position` that the last finished check found.
    std::optional<LimitEventTime> FindNextLimitEvent(double position) const;

    // ---- Pairs of solids

    void SetPairCollisions(PairCollisions collisions);
    NextCollision FindNextCollision(double position, double limit) const;
    /// The stretch on which the pairs were checked: (-1, -1) for none.
    std::pair<double, double> CheckedRange() const;

    // ---- The stock cut's side of a collision run

    /// Drops the last cut's events and asks for new ones.
    void RequestCutEvents();
    /// A run waits for the events of the whole cut.
    bool IsPending() const;
    /// Takes the percentage, and the lists once they are complete, which ends the wait.
    void SetCutEvents(CutEventBundle bundle);
    /// The volume of the stock that those events left is known.
    void SetFinalStockMeasured();

    // ---- The run's side

    /// Aborts the previous run and returns the token that tells the new one of its own abort. Call it before the run
    /// is handed to its thread, so that no abort can be lost.
    std::stop_token BeginRun();
    void AbortRun();

    /// Waits until the cut has left `stage`, the run is aborted, or `patience` runs out. Returns the stage then.
    CutStage WaitWhile(CutStage stage, const std::stop_token& abort, std::chrono::milliseconds patience);
    uint32_t Progress() const;

    /// From the worker's result when that is current; else it checks now, and is empty when that is aborted.
    std::vector<LimitReportEntry> BuildLimitReport(const std::stop_token& abort = {}) const;
    /// Holds nothing of the stock cut while that is pending.
    std::vector<EventReportItem> BuildEventReport() const;

private:
    struct LimitInputs;
    struct LimitResult;

    template <class Change>
    void ChangeInputs(const Change& change);
    void RunLimitWorker(const std::stop_token& stop);

    const UiLabelTable& m_labels;

    mutable std::mutex m_mutex;
    /// Replaced, never modified: a result is current while it points to these.
    std::shared_ptr<const LimitInputs> m_inputs;
    std::shared_ptr<const LimitResult> m_limitResult;
    CollisionDetectionSettings m_settings;
    PairCollisions m_pairCollisions;
    CutEventLists m_cutEvents;
    uint32_t m_progress = 0;
    CutStage m_stage = CutStage::Measured;
    std::condition_variable m_stageChanged;
    std::stop_source m_runAbort;

    std::mutex m_workerMutex;
    std::jthread m_limitWorker; ///< Last, so that it ends before the rest goes.
};

} // namespace Ostrel
