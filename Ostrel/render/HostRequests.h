#pragma once

#include "Ostrel/Collision.h"
#include "Ostrel/Interface.h"
#include "Ostrel/Stock.h"
#include "Ostrel/Toolpath.h"
#include "Ostrel/render/HostShared.h"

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
                         SpeedStep, OperationVisibility, Command>;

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

    /// Sets `target` to `readings`, as the view now is, with the requests that still wait foreseen in it.
    void Publish(ViewReadings readings, SharedValue<ViewReadings>& target);

private:
    std::mutex m_mutex;
    std::vector<HostRequest::Any> m_pending;
};

} // namespace Ostrel
