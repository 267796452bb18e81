#include "Ostrel/render/HostRequests.h"

#include "Ostrel/render/Switches.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace Ostrel
{
namespace
{

uint32_t Id(Question question)
{
    return static_cast<uint32_t>(question);
}

void ForeseeCommand(Command command, ViewReadings& readings)
{
    auto& answers = readings.answers;
    if (const Switch* flipped = SwitchFlippedBy(command); flipped && readings.switches[Id(flipped->question)])
        answers[Id(flipped->question)] = !answers[Id(flipped->question)];

    const auto answer = [&](Question question, bool value) { answers[Id(question)] = value; };
    const auto runSimulation = [&](bool on)
    {
        readings.simulationOn = on;
        answer(Question::SimulationRunning, on && readings.hasStock);
    };
    switch (command)
    {
    case Command::ShowStock:
    case Command::HideStock: answer(Question::StockShown, command == Command::ShowStock); break;
    case Command::RemoveStock:
        readings.hasStock = false;
        readings.stock.ForeseeRemoval();
        answer(Question::SimulationRunning, false);
        answer(Question::QualityPanelShown, false);
        // The view sets its comparison settings again, as the host would give them.
        readings.millimetres.compare = CompareInMillimetres(
            CompareInHostUnits(readings.millimetres.compare, readings.unitFactor), readings.unitFactor);
        readings.ShowInUnits(readings.unitFactor);
        break;
    case Command::RunSimulation: runSimulation(true); break;
    case Command::ToggleSimulation: runSimulation(!readings.simulationOn); break;
    case Command::ToggleQualityPanel:
        answers[Id(Question::QualityPanelShown)] &= readings.hasStock && readings.qualityAllowed;
        break;
    case Command::ToggleMeasure: answer(Question::Measuring, !answers[Id(Question::Measuring)]); break;
    case Command::Play:
    case Command::Stop: answer(Question::Playing, command == Command::Play); break;
    default: break;
    }

    // What a view without a camera does not do.
    if (!readings.hasCamera)
        return;
    switch (command)
    {
    case Command::DragZooms:
    case Command::DragPans:
    case Command::DragRotates:
        answer(Question::DragZooms, command == Command::DragZooms);
        answer(Question::DragPans, command == Command::DragPans);
        answer(Question::DragRotates, command == Command::DragRotates);
        break;
    case Command::ZoomWindow:
    case Command::SelectRectangle: answer(Question::SelectingRectangle, true); break;
    case Command::BeginPlacingWorkpiece:
    case Command::EndPlacingWorkpiece:
        answer(Question::PlacingWorkpiece, command == Command::BeginPlacingWorkpiece);
        break;
    case Command::ToggleAlignHorizon: answer(Question::HorizonAligned, !answers[Id(Question::HorizonAligned)]); break;
    default: break;
    }
}

/// Changes the readings as a request will change the view.
struct Foresight
{
    ViewReadings& readings;

    void operator()(ToolpathMode mode) { readings.toolpathMode = mode; }
    void operator()(const StockRemovalSettings& settings) { readings.removal = settings; }
    void operator()(const StockCompareSettings& settings)
    {
        readings.millimetres.compare = CompareInMillimetres(settings, readings.unitFactor);
        readings.ShowInUnits(readings.unitFactor);
    }
    void operator()(const CollisionHighlightSettings& settings) { readings.collisionHighlight = settings; }
    void operator()(const CollisionDetectionSettings& settings)
    {
        readings.collisionDetection = settings;
        readings.millimetres.collisionTolerance = settings.tolerance * static_cast<float>(readings.unitFactor);
        readings.ShowInUnits(readings.unitFactor);
    }
    void operator()(const HostCuttingPlane& settings)
    {
        readings.cuttingPlane = KeptCuttingPlane(settings, readings.cuttingPlane.mode, readings.hasCamera);
    }
    void operator()(HostRequest::Units units)
    {
        readings.units = KeptUnits(units.units);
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
    if (tasks[std::countr_zero(Changes::Any)] == 0)
        return;
    std::vector<std::shared_ptr<FrameTicket>> settled;
    {
        const std::lock_guard lock(m_mutex);
        for (int kind = 0; kind < Changes::kKinds; ++kind)
            m_unsettledTasks[kind] -= std::min(tasks[kind], m_unsettledTasks[kind]);
        const auto ready = [&](const auto& wait) { return !HasUnsettled(wait.first); };
        for (const auto& wait : m_settleWaits)
            if (ready(wait))
                settled.push_back(wait.second);
        std::erase_if(m_settleWaits, ready);
    }
    for (const std::shared_ptr<FrameTicket>& ticket : settled)
        ticket->Complete();
}

std::shared_ptr<FrameTicket> HostRequests::TicketForSettled(uint8_t changes)
{
    const std::lock_guard lock(m_mutex);
    if (!HasUnsettled(changes))
        return nullptr;
    auto ticket = std::make_shared<FrameTicket>();
    m_settleWaits.emplace_back(changes, ticket);
    return ticket;
}

void HostRequests::Publish(ViewReadings readings, SharedValue<ViewReadings>& target)
{
    const std::lock_guard lock(m_mutex);
    for (const HostRequest::Ticketed& waiting : m_pending)
        Foresee(waiting.request, readings);
    target.Set(readings);
}

void HostRequests::PublishStock(StockReadings stock, SharedValue<ViewReadings>& target)
{
    const std::lock_guard lock(m_mutex);
    // What a request foresees of the stock depends on the stock alone, and comes to the same however often it is
    // foreseen; so the readings that show the other requests already can show these too.
    ViewReadings foreseen = target.Get();
    foreseen.stock = std::move(stock);
    for (const HostRequest::Ticketed& waiting : m_pending)
        Foresee(waiting.request, foreseen);
    target.Update([&](ViewReadings& readings) { readings.stock = std::move(foreseen.stock); });
}

} // namespace Ostrel
