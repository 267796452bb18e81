#pragma once

#include "Ostrel/Collision.h"
#include "Ostrel/host/MessageSink.h"
#include "Ostrel/machine/CollisionRun.h"
#include "Ostrel/machine/LimitEventChecker.h"

#include <functional>

namespace Ostrel
{

class HostUnits;
class Machine;
class ToolpathData;
class ToolTable;

/// A view's collision checks: the checker that knows the faults along the toolpath, the thread that sees its runs
/// through, the settings that the host and the collision panel give them and the highlight that shows their findings;
/// the part of a view that the collision exports, the collision panel and the playback's look-ahead change.
///
/// Used under the view lock, but for the run and the checker, which have locks of their own: the host starts, stops
/// and reads the run without the view lock.
class ViewCollisions
{
public:
    /// All of them must outlive it; `labels` must not change once a run has started.
    ViewCollisions(const UiLabelTable& labels, CallbackListener& listener, const MessageSink& sink, Machine& machine,
                   const HostUnits& units);

    LimitEventChecker& Checker() { return m_checker; }
    const LimitEventChecker& Checker() const { return m_checker; }
    CollisionRun& Run() { return m_run; }
    const CollisionRun& Run() const { return m_run; }

    /// In the host's units, in which the settings read back; the checker keeps the tolerance in millimetres, and the
    /// machine is told whether its hidden parts collide.
    void SetSettings(CollisionDetectionSettings settings);

    /// Checks the limits of the machine's axes anew, along the toolpath and with the kinematics that it has now.
    void RestartLimitCheck(const Machine& machine);
    CollisionDetectionSettings Settings() const;

    /// Starts a full run of `toolpath`, which may be null, or says false while one is active; and tells the error list
    /// when the toolpath uses tools that `tools` lacks.
    bool StartFull(const ToolpathData* toolpath, const ToolTable& tools);

    /// Tells the error list when `toolpath` uses tools that `tools` lacks: a run does not check their moves, and its
    /// report alone would pass them as safe. For a run that the host started without the view lock.
    static void WarnOfUnknownTools(const ToolpathData* toolpath, const ToolTable& tools);

    CollisionHighlightSettings& Highlight() { return m_highlight; }
    const CollisionHighlightSettings& Highlight() const { return m_highlight; }

    /// Playback that stops for collisions is at `distance`, a fraction of the toolpath's distance: starts a look-ahead
    /// run, which replaces one under way, unless the stretch that the pairs were checked on holds the distance and
    /// either reaches the end or is still being extended. A full run is never replaced.
    void LookAhead(double distance);

    /// Whether playback has started since the last call, which a frame makes once.
    bool StartsPlaying(bool playing);

    /// What a frame tells the run under way, before the workspace applies a new stock: a look-ahead ends when playback
    /// has stopped; a new stock makes the cut's events pending again, since what was found so far says nothing about
    /// it; and a cut whose final volume is known is measured, after `publishVolume` has made the volume readable,
    /// since the run's end follows on its own thread and a getter that the listener calls then reads it.
    void Follow(bool playing, bool newStockPending, bool finalVolumeKnown, const std::function<void()>& publishVolume);

private:
    Machine& m_machine;
    const HostUnits& m_units;
    CollisionHighlightSettings m_highlight;
    bool m_wasPlaying = false;
    LimitEventChecker m_checker;
    CollisionRun m_run; ///< After the checker, which it uses until it ends.
};

} // namespace Ostrel
