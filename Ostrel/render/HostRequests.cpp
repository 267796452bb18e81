/*
 * Queues the host's requests for the view and keeps the published readings ahead of it. Leave
 * changes the readings as the request will change the view and queues it; Take hands the queue
 * over; Publish starts from the view's real state and foresees again what still waits. Tasks are
 * also counted by the kinds of change they make, until Settle takes them off and completes the
 * tickets that waited for them. One mutex guards the queue, counts and tickets, and is taken
 * before that of the shared readings.
 */
#include "Ostrel/render/HostRequests.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace Ostrel
{
namespace
{

/// What a command changes of the readings: the record by the rule that the view follows, and the stock's readings as
/// that record leaves them.
void ForeseeCommand(Command command, ViewReadings& readings)
{
    ApplyCommand(command, readings.commands);
    // Holds after any command that leaves the record without a stock, not only the one that
    // removes it.
    if (!readings.commands.hasStock)
        readings.stock.ShowNoStock();
}

/// Changes the readings as a request will change the view.
struct Foresight
{
    ViewReadings& readings;

    void operator()(ToolpathMode mode) { readings.toolpathMode = mode; }
    void operator()(const StockRemovalSettings& settings) { readings.removal = settings; }
    void operator()(const StockCompareSettings& settings)
    {
        // Converts to millimetres first and reads back from there, so the host sees the value with
        // the rounding that the view's own has. At 25.4 millimetres per unit, a tolerance of 0.5
        // is kept as 12.7 and shown as 0.5.
        readings.millimetres.compare = CompareInMillimetres(settings, readings.unitFactor);
        readings.ShowInUnits(readings.unitFactor);
    }
    void operator()(const CollisionHighlightSettings& settings) { readings.collisionHighlight = settings; }
    void operator()(const CollisionDetectionSettings& settings)
    {
        readings.collisionDetection = settings;
        readings.millimetres.collisionTolerance = CollisionInMillimetres(settings, readings.unitFactor).tolerance;
        readings.ShowInUnits(readings.unitFactor);
    }
    void operator()(const HostCuttingPlane& settings)
    {
        // Depends on the mode already in the readings, which an unknown mode leaves in force; so
        // waiting requests must be foreseen in their order.
        readings.cuttingPlane = KeptCuttingPlane(settings, readings.cuttingPlane.mode, readings.commands.hasCamera);
    }
    void operator()(HostRequest::Units units)
    {
        readings.units = KeptUnits(units.units);
        // The millimetres stay as they are and only their display changes: a kept tolerance of
        // 25.4 reads 25.4 in metric and 1 in inches.
        readings.ShowInUnits(MillimetresPerUnit(units.units));
    }
    void operator()(Command command) { ForeseeCommand(command, readings); }
    void operator()(const FrameTask& task)
    {
        if (task.foresee)
            task.foresee(readings);
    }
    // Nothing that the host reads back.
    void operator()(const auto&) {}
};

} // namespace

void Foresee(const HostRequest::Any& request, ViewReadings& readings)
{
    std::visit(Foresight{readings}, request);
}

uint64_t HostRequests::Leave(HostRequest::Any request, SharedValue<ViewReadings>& readings)
{
    const std::lock_guard lock(m_mutex);
    // Done under the same lock as the queueing, so that no Publish falls between the two and
    // overwrites the reading with a state that lacks this request. It must also come before the
    // request is moved from.
    readings.Update([&](ViewReadings& shown) { Foresee(request, shown); });
    if (const FrameTask* task = std::get_if<FrameTask>(&request))
        CountTask(*task, m_unsettledTasks);
    m_pending.push_back({++m_tickets, std::move(request)});
    return m_tickets;
}

std::vector<HostRequest::Ticketed> HostRequests::Take()
{
    const std::lock_guard lock(m_mutex);
    return std::exchange(m_pending, {});
}

// Bit k of the mask selects count k; a mask of 0 selects none and gives false.
bool HostRequests::HasUnsettled(uint8_t changes) const
{
    for (int kind = 0; kind < Changes::kKinds; ++kind)
        if (((changes >> kind) & 1) && m_unsettledTasks[kind] > 0)
            return true;
    return false;
}

bool HostRequests::HasUnsettledTasks(uint8_t changes) const
{
    const std::lock_guard lock(m_mutex);
    return HasUnsettled(changes);
}

void HostRequests::Settle(const TaskCounts& tasks)
{
    std::vector<std::shared_ptr<FrameTicket>> settled;
    {
        const std::lock_guard lock(m_mutex);
        // Takes every publication ticket, whatever the counts are; the other tickets must wait
        // until their kinds reach zero.
        settled = std::exchange(m_publicationWaits, {});
        // Bounded by what is left, so that a count never drops below zero: settling 3 of 2 leaves
        // 0.
        for (int kind = 0; kind < Changes::kKinds; ++kind)
            m_unsettledTasks[kind] -= std::min(tasks[kind], m_unsettledTasks[kind]);
        const auto ready = [&](const auto& wait) { return !HasUnsettled(wait.first); };
        // The tickets are collected before the erasure below drops their entries, by the same test
        // on the counts just lowered.
        for (const auto& wait : m_settleWaits)
            if (ready(wait))
                settled.push_back(wait.second);
        std::erase_if(m_settleWaits, ready);
    }
    // Completed after the mutex is released, so that a thread that wakes can call back into this
    // object without finding it held.
    for (const std::shared_ptr<FrameTicket>& ticket : settled)
        ticket->Complete();
}

std::shared_ptr<FrameTicket> HostRequests::TicketForPublication()
{
    const std::lock_guard lock(m_mutex);
    return m_publicationWaits.emplace_back(std::make_shared<FrameTicket>());
}

std::shared_ptr<FrameTicket> HostRequests::TicketForSettled(uint8_t changes)
{
    const std::lock_guard lock(m_mutex);
    // Checked and registered under one lock. Otherwise the last Settle could come in between, and
    // the ticket would miss it.
    if (!HasUnsettled(changes))
        return nullptr;
    auto ticket = std::make_shared<FrameTicket>();
    m_settleWaits.emplace_back(changes, ticket);
    return ticket;
}

bool HostRequests::Publish(ViewReadings readings, SharedValue<ViewReadings>& target)
{
    const std::lock_guard lock(m_mutex);
    // Requests left since the view last took its queue are not in its state yet; without this
    // pass, a value that the host has just set would jump back until the next frame.
    for (const HostRequest::Ticketed& waiting : m_pending)
        Foresee(waiting.request, readings);
    return target.Replace(readings);
}

bool HostRequests::PublishStock(StockReadings stock, bool hasStock, SharedValue<ViewReadings>& target)
{
    const std::lock_guard lock(m_mutex);
    // What a request foresees of the stock depends on the stock and whether there is one, and comes to the same however
    // often it is foreseen; so the readings that show the other requests already can show these too.
    ViewReadings foreseen = target.Get();
    foreseen.stock = std::move(stock);
    foreseen.commands.hasStock = hasStock;
    // A removal of the stock that still waits clears the measured values here, even though the
    // view has just published them. The other fields of this copy change too, but are dropped.
    for (const HostRequest::Ticketed& waiting : m_pending)
        Foresee(waiting.request, foreseen);
    bool changed = false;
    // Compares and assigns within one update, and writes the stock's part alone, so the rest of
    // the target keeps what was foreseen in it.
    target.Update(
        [&](ViewReadings& readings)
        {
            changed = readings.stock != foreseen.stock;
            if (changed)
                readings.stock = std::move(foreseen.stock);
        });
    return changed;
}

} // namespace Ostrel
