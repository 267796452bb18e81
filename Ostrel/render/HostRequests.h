#pragma once

#include "Ostrel/Collision.h"
#include "Ostrel/Interface.h"
#include "Ostrel/Stock.h"
#include "Ostrel/Toolpath.h"
#include "Ostrel/render/FrameTasks.h"
#include "Ostrel/render/HostShared.h"

#include <condition_variable>
#include <cstdint>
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

using Any = std::variant<ToolpathMode, StockRemovalSettings, StockCompareSettings, CollisionHighlightSettings, Decimals,
                         SpeedStep, OperationVisibility, Command, FrameTask>;

} // namespace HostRequest

/// The question whose switch a command flips, if it does.
std::optional<Question> ToggledQuestion(Command command);

/// Whether a command only flips or sets switches of the view, in a way that its readings tell beforehand.
bool IsSwitchCommand(Command command);

/// Changes `readings` as `request` will change the view once it is applied.
void Foresee(const HostRequest::Any& request, ViewReadings& readings);

/// The requests that host threads leave for the view, in the order given. The next frame takes them at its start, and
/// an export that takes the view lock takes them before it does anything else, so the view applies them in the order
/// in which the host made them, among its other calls. Meanwhile the readings show them as applied already: what a
/// setter set reads back at once.
class HostRequests
{
public:
    /// Leaves `request`, and foresees it in `readings`, under the record's mutex.
    void Leave(HostRequest::Any request, SharedValue<ViewReadings>& readings);

    /// The requests that wait, in their order; none wait afterwards.
    std::vector<HostRequest::Any> Take();

    /// Whether a task has been left that the snapshots do not show yet: until the frame that applied it, or the export
    /// under the lock that did, has published what it changed, which it then tells with Settle.
    /// Of the tasks that change any of `changes`, a bitwise or of Changes.
    bool HasUnsettledTasks(uint8_t changes) const;
    void Settle(const TaskCounts& tasks);

    /// Waits until no task that changes any of `changes` is unsettled, serving the thread's windows meanwhile; false
    /// when `closing` comes first.
    bool AwaitSettled(uint8_t changes, std::stop_token closing);

    /// Sets `target` to `readings`, as the view now is, with the requests that still wait foreseen in it.
    void Publish(ViewReadings readings, SharedValue<ViewReadings>& target);

private:
    mutable std::mutex m_mutex;
    std::vector<HostRequest::Any> m_pending;
    std::condition_variable_any m_settled;
    TaskCounts m_unsettledTasks{};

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
