#pragma once

#include "Ostrel/Camera.h"
#include "Ostrel/Collision.h"
#include "Ostrel/Interface.h"
#include "Ostrel/Machine.h"
#include "Ostrel/Playback.h"
#include "Ostrel/Stock.h"
#include "Ostrel/Toolpath.h"
#include "Ostrel/render/FrameTasks.h"
#include "Ostrel/render/HostShared.h"
#include "Ostrel/render/PlaybackRequests.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <variant>
#include <vector>

namespace Ostrel
{

/// The host's settings and commands that change only small state of the view, and so need not wait for a frame.
namespace HostRequest
{

struct Decimals
{
    uint8_t value = 0;
};

struct SpeedStep
{
    double step = 0.0;
};

struct OperationVisibility
{
    uint32_t operation = 0;
    bool visible = true;
};

struct Units
{
    MachineUnit units = MachineUnit::Metric;
};

// The camera's moves; a standard view and a projection are requests of their own type.

struct Pan
{
    double dx = 0.0;
    double dy = 0.0;
};

struct Orbit
{
    double aboutRight = 0.0;
    double aboutUp = 0.0;
};

struct CameraPlacement
{
    HostCameraAxes axes;
    HostViewPair centre;
    HostViewPair size;
};

// Moves of the playback: each is reckoned from where those before it lead, so they come in the host's order among the
// other requests. A position (PlaybackRequests::Request) and a goto target are requests of their own types.

struct GotoLine
{
    uint32_t line = 0;
};

struct GotoEntity
{
    uint32_t entityId = 0;
};

using Any = std::variant<ToolpathMode, StockRemovalSettings, StockCompareSettings, CollisionHighlightSettings,
                         CollisionDetectionSettings, HostCuttingPlane, Units, Decimals, SpeedStep, OperationVisibility,
                         StandardView, Projection, Pan, Orbit, CameraPlacement, PlaybackRequests::Request, GotoLine,
                         GotoEntity, GotoTarget, Command, FrameTask>;

/// A request as it waits, with the number that tells its place among all that the view was given.
struct Ticketed
{
    uint64_t ticket = 0;
    Any request;
};

} // namespace HostRequest

/// Changes `readings` as `request` will change the view once it is applied.
void Foresee(const HostRequest::Any& request, ViewReadings& readings);

/// The requests that host threads leave for the view, in the order given. The next frame takes them at its start, and
/// an export that takes the view lock takes them before it does anything else, so the view applies them in the order
/// in which the host made them, among its other calls. Meanwhile the readings show them as applied already: what a
/// setter set reads back at once.
class HostRequests
{
public:
    /// Leaves `request`, and foresees it in `readings`, under the record's mutex. Returns its ticket: each request
    /// has a greater one than those left before it.
    uint64_t Leave(HostRequest::Any request, SharedValue<ViewReadings>& readings);

    /// The requests that wait, in their order; none wait afterwards.
    std::vector<HostRequest::Ticketed> Take();

    /// Whether a task has been left that the snapshots do not show yet: until the frame that applied it, or the export
    /// under the lock that did, has published what it changed, which it then tells with Settle.
    /// Of the tasks that change any of `changes`, a bitwise or of Changes.
    bool HasUnsettledTasks(uint8_t changes) const;
    void Settle(const TaskCounts& tasks);

    /// A ticket that is completed once no task that changes any of `changes` is unsettled; null when none is now.
    std::shared_ptr<FrameTicket> TicketForSettled(uint8_t changes);

    /// A ticket that the next Settle completes, whatever it settles: taken under the view lock by a step that is
    /// done, it is completed once what the step changed is published.
    std::shared_ptr<FrameTicket> TicketForPublication();

    /// Sets `target` to `readings`, as the view now is, with the requests that still wait foreseen in it. True when
    /// that changed `target`.
    bool Publish(ViewReadings readings, SharedValue<ViewReadings>& target);

    /// Sets the stock's part of `target` alone to `stock`, of a view that has a stock or not, with the requests that
    /// still wait foreseen in it. True when that changed `target`.
    bool PublishStock(StockReadings stock, bool hasStock, SharedValue<ViewReadings>& target);

private:
    mutable std::mutex m_mutex;
    std::vector<HostRequest::Ticketed> m_pending;
    uint64_t m_tickets = 0; ///< Given so far.
    TaskCounts m_unsettledTasks{};
    std::vector<std::pair<uint8_t, std::shared_ptr<FrameTicket>>> m_settleWaits; ///< By what they wait for.
    std::vector<std::shared_ptr<FrameTicket>> m_publicationWaits;

    bool HasUnsettled(uint8_t changes) const; ///< Under m_mutex.
};

/// Settles tasks when it goes out of scope, so that a publication that throws does not keep getters waiting for ever.
struct SettleOnExit
{
    HostRequests& requests;
    TaskCounts tasks;

    ~SettleOnExit() { requests.Settle(tasks); }
};

} // namespace Ostrel
