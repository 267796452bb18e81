// What is learnt from a stock record: collisions, volumes and the distance from the target part.

#include "Ostrel/stock/EngineAdapters.h"
#include "Ostrel/stock/EngineLink.h"
#include "Ostrel/stock/StockMeshBuilder.h"
#include "Ostrel/stock/StockSimulation.h"
#include "Ostrel/stock/cut/ToolpathCut.h"
#include "Ostrel/stock/field/PartField.h"

#include <utility>

namespace Ostrel
{
namespace
{

using namespace std::chrono_literals;

constexpr auto kQuietPartTime = 500ms; // A shorter preparation shows no progress.
constexpr std::int32_t kPartBuiltPercent = 20;
constexpr std::int32_t kPartSeededPercent = 30;

/// The number of steps is not known beforehand, so this only approaches 99.
std::int32_t PartFieldPercent(std::uint32_t steps)
{
    return steps == 0 ? kPartSeededPercent : static_cast<std::int32_t>(68.0 - 68.0 / (0.1 * steps + 1.0)) + 31;
}

} // namespace

// ---- The target part

void StockSimulation::SetTargetPart(std::shared_ptr<const GPUModel> model, const glm::mat4& transform,
                                    Clock::time_point startTime)
{
    m_part = std::move(model);
    m_partTransform = transform;
    m_partStartTime = startTime;
    m_partFieldStale = true;
    m_partFieldSteps = 0;
    if (m_link && m_part)
        QRX_API::SetPartModel(m_link->Handle(), MakeMeshView(*m_part), transform);
    ReportPartProgress(kPartBuiltPercent);
}

void StockSimulation::ReportPartProgress(std::int32_t percent) const
{
    if (percent == 100 || Clock::now() - m_partStartTime > kQuietPartTime)
        ReportTask(m_sink, TaskKind::TargetPartProgress, percent);
}

bool StockSimulation::IsPartFieldStale() const
{
    return m_partFieldStale;
}

bool StockSimulation::ComputePartField()
{
    if (!m_part || !m_partFieldStale)
    {
        m_partFieldStale = false;
        return true;
    }

    if (m_partFieldSteps == 0)
    {
        if (!m_partField)
            m_partField = std::make_unique<PartField>();
        m_partField->Begin(WantedGrid(), *m_part, m_partTransform);
    }
    else if (m_partField->Propagate())
        m_partFieldStale = false;

    ReportPartProgress(m_partFieldStale ? PartFieldPercent(m_partFieldSteps++) : 100);
    return !m_partFieldStale;
}

void StockSimulation::RestartPartField()
{
    m_partFieldSteps = 0;
}

const PartField* StockSimulation::GetPartField() const
{
    return m_part && !m_partFieldStale ? m_partField.get() : nullptr;
}

// ---- Collisions

CutElementLists StockSimulation::GetCutElementLists() const
{
    return m_resetRequested ? CutElementLists{} : ToolpathJob().ReadCutElementLists();
}

/// Takes the contacts that the cut has found so far, and marks the results changed when they differ.
void StockSimulation::UpdatePartContacts()
{
    PartContacts contacts = ToolpathJob().ReadPartContacts();
    m_resultsChanged |= contacts != m_contacts;
    m_contacts = std::move(contacts);
}

bool StockSimulation::TakeResultsChanged()
{
    return std::exchange(m_resultsChanged, false);
}

void StockSimulation::IncludeParts()
{
    // The parts must meet the stock as it was when they passed, not what is left of it later.
    if (!std::exchange(m_includeParts, true) && ToolpathJob().Position() != ToolpathPosition{})
        Recalculate();
    SetTarget(kEndOfToolpath, 1.0f);
}

void StockSimulation::RequestResult()
{
    if (std::exchange(m_resultRequested, true))
        return;
    SetToolPartOptions(true, true);
    IncludeParts();
}

FinalElementResult StockSimulation::GetFinalResult()
{
    if (!m_resultRequested)
        return {};
    if (!m_finalVolume && !m_source.IsNone())
        return {false, static_cast<std::uint32_t>(std::min(GetProgressPercent(), 99)), {}, {}};

    m_resultRequested = false;
    return {true, 100, GetCutElementLists(), m_contacts};
}

// ---- The final record

bool StockSimulation::UpdateFinal()
{
    if (m_includeParts)
        SetTarget(kEndOfToolpath, 1.0f);

    // The initial stock is measured before anything is cut from it.
    bool changed = Step(false, m_initialVolume.has_value());
    changed |= m_builder->Update();
    MeasureVolumes();
    return changed;
}

void StockSimulation::MeasureVolumes()
{
    if (NeedsReset() || m_handOverPending)
        return;
    if (!m_initialVolume)
        m_initialVolume = ComputeMeshVolume();
    else if (m_resultRequested && !m_finalVolume && !m_running)
        m_finalVolume = ComputeMeshVolume();
}

std::optional<double> StockSimulation::ComputeMeshVolume() const
{
    if (!m_builder->IsReady() || m_builder->IsBusy())
        return std::nullopt;
    return m_builder->GetSurfaceVolume();
}

} // namespace Ostrel
