// How a stock record follows its target.

#include "Ostrel/stock/EngineLink.h"
#include "Ostrel/stock/StockMeshBuilder.h"
#include "Ostrel/stock/StockSimulation.h"
#include "Ostrel/stock/cut/CutJobs.h"
#include "Ostrel/stock/field/StockFieldFactory.h"

#include <algorithm>
#include <type_traits>
#include <utility>

namespace Ostrel
{
namespace
{

using namespace std::chrono_literals;

constexpr auto kCuttingTimePerFrame = 25ms;
constexpr auto kQuietCutTime = 1500ms; // A shorter cut shows no progress bar.

/// A target this near the end of its element counts as the start of the next, so that a playback position that rounds
/// back across the end of an element does not have the whole toolpath cut again.
constexpr float kWholeElement = 0.9999f;

/// Whether the stock has been cut beyond the target, so that it must be made anew.
bool IsBehind(ToolpathPosition target, ToolpathPosition reached)
{
    if (target.fraction >= kWholeElement)
        target = {target.element + 1, 0.0f};
    return target < reached;
}

} // namespace

bool StockSimulation::SetTarget(std::int32_t element, float fraction, bool force)
{
    const ToolpathPosition target{
        std::min(static_cast<std::uint32_t>(std::max(element, 0)), ToolpathJob().ElementCount()),
        fraction > 0.0f ? std::min(fraction, 1.0f) : 0.0f};
    m_target = target;
    if (!force && !m_running && !NeedsReset() &&
        !ToolpathJob().HasWorkBetween(ToolpathJob().Position(), target, m_includeParts))
    {
        ToolpathJob().SkipTo(target);
        return false;
    }

    if (!std::exchange(m_running, true))
    {
        m_cutStartElement = ToolpathJob().Position().element;
        m_cutStartTime = Clock::now();
    }
    return true;
}

void StockSimulation::Recalculate()
{
    m_resetRequested = true;
    m_finalVolume.reset();
    ToolpathJob().SkipTo({});
    SendElementTypesToEngine();
    SetTarget(0, 0.0f, true);
}

void StockSimulation::Invalidate()
{
    m_cut->RebuildTracks(MakePassUniforms());
    Recalculate();
}

static_assert(std::is_same_v<StockSimulation::HostCutTicket, CutJobs::Ticket>);

StockSimulation::HostCutTicket StockSimulation::QueueHostCut(std::vector<QRX_API::Toolpath::LinearElement> elements,
                                                             GPUTool cutter)
{
    return m_cut->QueueHostCut(std::move(elements), std::move(cutter));
}

bool StockSimulation::IsHostCutOver(HostCutTicket ticket) const
{
    return m_cut->IsHostCutOver(ticket);
}

bool StockSimulation::IsHostCutRefused(HostCutTicket ticket) const
{
    return m_cut->IsHostCutRefused(ticket);
}

void StockSimulation::EndHostCutWaits()
{
    m_cut->EndHostCutWaits();
}

bool StockSimulation::HasHostCutUnderWay() const
{
    return m_cut->HostCut() != nullptr;
}

bool StockSimulation::StartNextHostCut()
{
    if (!m_cut->HasWaitingHostCut())
        return false;
    if (m_cut->StartNextHostCut(MakePassUniforms()))
        SetTarget(static_cast<std::int32_t>(m_target.element), m_target.fraction, true);
    return true;
}

void StockSimulation::CancelCut()
{
    m_target = NeedsReset() ? ToolpathPosition{} : ToolpathJob().Position();
    m_cut->CancelHostCuts();
}

bool StockSimulation::IsSettled() const
{
    return m_source.IsNone() || !(NeedsReset() || m_running || m_handOverPending);
}

std::int32_t StockSimulation::GetProgressPercent() const
{
    if (!m_running)
        return 100;

    const auto percentOf = [](std::int64_t done, std::int64_t total)
    { return static_cast<std::int32_t>(std::clamp<std::int64_t>(total > 0 ? 100 * done / total : 0, 0, 99)); };
    const ToolpathCut* hostCut = m_cut->HostCut();
    if (hostCut && ToolpathJob().Position() == m_target)
        return percentOf(hostCut->Position().element, hostCut->ElementCount());
    const std::int64_t start = m_cutStartElement;
    return percentOf(ToolpathJob().Position().element - start, m_target.element - start);
}

CutPosition StockSimulation::Position() const
{
    const ToolpathPosition position = ToolpathJob().Position();
    const bool hostCut = m_cut->HoldsHostCut();
    const bool uncut = position == ToolpathPosition{} && !hostCut && !m_source.Is<StockSource::Mesh>();
    return {uncut, position.element, position.fraction, hostCut};
}

/// The engine can turn the stock by itself, unless the host has cut it too, or is to cut it.
bool StockSimulation::IsEngineDriven() const
{
    return m_link && AreLinksValid() && !m_cut->HostCut() && !m_cut->HoldsHostCut() && !m_cut->HasWaitingHostCut() &&
           QRX_API::IsTurningMode(m_link->Handle());
}

bool StockSimulation::NeedsReset() const
{
    return m_resetRequested || IsEngineDriven() != m_engineDriven;
}

bool StockSimulation::Update(bool forceHandOver)
{
    return Step(forceHandOver, true);
}

bool StockSimulation::Step(bool forceHandOver, bool mayCut)
{
    if (!m_factory->CompileNextStage())
        return true;
    if (IsSettled() || m_builder->HasExtractRequest())
        return false;

    // Material that is gone cannot be put back.
    bool changed = NeedsReset() || IsBehind(m_target, ToolpathJob().Position());
    if (changed)
        ResetStock();

    if (m_running && mayCut)
    {
        AdvanceCut();
        // A stock that a refused tool has cut in part is never shown: it is cut anew without that tool.
        m_handOverPending = !m_resetRequested && (forceHandOver || !m_running);
        changed |= ReportProgress();
    }
    return (m_handOverPending && HandOver()) || changed;
}

void StockSimulation::ResetStock()
{
    m_resetRequested = false;
    m_cut->Restart();
    m_engineDriven = IsEngineDriven();
    if (m_engineDriven)
        m_field = {};
    else
    {
        static_cast<FieldGrid&>(m_field) = WantedGrid();
        m_factory->CreateStockField(m_field, m_source);
    }

    m_cutStartElement = 0;
    m_running = true;
    m_handOverPending = true;
    m_reportAtEnd = true;
    m_finalVolume.reset();
    m_resultsChanged |= std::exchange(m_contacts, {}) != PartContacts{};
}

void StockSimulation::AdvanceCut()
{
    m_cut->DropCancelledHostCut();
    if (m_engineDriven)
    {
        ToolpathJob().SkipTo(m_target);
        m_running = false;
        return;
    }

    const Clock::time_point deadline = Clock::now() + kCuttingTimePerFrame;
    const CutContext context{
        m_field, MakePassUniforms(), m_settings.colorByTool, m_settings.colorByOperation, m_includeParts, m_stop};
    // The host's cut comes first: its caller waits for it, and a target that the playback moves on is never reached
    // for long. Material that is cut away is gone whichever cut came first.
    const bool hostCutsOver = m_cut->CutHostCut(m_field, context.pass, deadline);
    const bool reached = ToolpathJob().CutBatches(context, m_target, deadline);
    if (m_cut->TakeRefusal())
    {
        m_resetRequested = true;
        return;
    }
    if (m_includeParts)
        UpdatePartContacts();

    // A host's cut that waits starts with the next frame, and the stock is not handed over without it.
    m_running = !(reached && hostCutsOver && !m_cut->HasWaitingHostCut());
}

bool StockSimulation::ReportProgress()
{
    const std::int32_t percent = GetProgressPercent();
    if (m_running)
        NotifyListener(m_listener, ListenerCode::CutProgress, percent);

    const bool due = Clock::now() - m_cutStartTime > kQuietCutTime || (m_reportAtEnd && !m_running);
    if (due)
    {
        m_reportAtEnd = false;
        ReportTask(m_sink, TaskKind::CutProgress, percent);
    }
    return due;
}

bool StockSimulation::HandOver()
{
    if (m_engineDriven)
    {
        m_link->SetToolpathPosition(m_target.element, m_target.fraction);
        m_builder->RequestEngineUpdate();
    }
    else if (m_builder->CanTakeField())
        m_builder->HandOverField(m_field, Position());
    else
        return false;

    m_handOverPending = false;
    return true;
}

} // namespace Ostrel
