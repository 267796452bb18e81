/// What the host's stock calls do to the view. A handler that waits looks the setup up afresh after the wait.
#include "Ostrel/render/Render.h"

#include "Ostrel/stock/SetupSimulation.h"
#include "Ostrel/stock/SimulationWorkspace.h"
#include "Ostrel/stock/StockMeshBuilder.h"
#include "Ostrel/tools/ToolAssembly.h"
#include "Ostrel/tools/ToolRecord.h"
#include "Ostrel/ui/UIManager.h"

namespace Ostrel
{
namespace
{

/// What a stock is fitted to when the toolpath cuts nowhere.
constexpr AABB kDefaultToolpathBounds{{-50.0f, -50.0f, 0.0f}, {50.0f, 50.0f, 100.0f}};

/// A host's cutting tool is meshed a little coarser than the tools of the table.
constexpr double kCutToolPrecisionFactor = 1.2;

} // namespace

void Render::CreateStock(const HostStockDefinition& definition)
{
    PendingStockRequest request;
    request.viewUnits = static_cast<uint32_t>(m_units);
    request.definition = FromHostStockDefinition(definition, request.viewUnits);
    request.toolpathBounds = kDefaultToolpathBounds;
    if (m_toolpath && m_toolpath->cutExtent.IsValid())
    {
        const glm::vec3 origin = m_machineOrigin.value_or(glm::vec3(0.0f));
        request.toolpathBounds = {m_toolpath->cutExtent.min - origin, m_toolpath->cutExtent.max - origin};
    }
    if (m_toolpath && definition.fitToToolpath && definition.kind == StockKind::Cylinder)
        request.turningRadius = m_toolpath->LargestTurningRadius();

    // The next position then cuts the new stock, even if it is the one that the old stock was at.
    m_playback.applied.reset();
    m_workspace->SetStockDefinition(std::move(request));
    m_ui->ShowStockQuality({.quality = definition.quality,
                            .iterations = static_cast<uint32_t>(definition.refinementRounds),
                            .enhance = definition.enhance,
                            .lucidra = definition.lucidraMode,
                            .extendedRange = definition.resolutionMode == ResolutionMode::Quality});
    WaitUntil([this] { return !m_workspace->HasPendingRequest(); });
}

HostStockDefinition Render::GetStock() const
{
    const StockDefinition* definition = m_workspace->GetStockDefinition();
    return definition ? ToHostStockDefinition(*definition, static_cast<uint32_t>(m_units)) : HostStockDefinition();
}

void Render::SetStockEnhanceSettings(const StockEnhanceSettings& settings)
{
    if (SetupSimulation* setup = m_workspace->Setup())
        setup->SetEnhanceSettings(settings);
    // The continuous Lucidra comparison learns the camera from a drawn frame.
    RequestRedraw();
}

void Render::CutStock(CutRequest segments, const ToolTableEntry& tool)
{
    // The tool is the host's alone and lives only for this call; the setups keep what they cut with.
    ToolRecord record;
    record.SetFromHostTool(tool);
    const ToolAssembly assembly(std::move(record), kCutToolPrecisionFactor * GeometryPrecisionInMillimetres());
    const std::optional<StockSimulation::HostCutTicket> ticket = m_workspace->CutStock(segments, assembly);
    m_signals.RequestFrame();

    // The host reads the stock next, so it must show the cut; the frames cut it meanwhile, and other calls go on.
    if (ticket)
        WaitUntil([&] { return m_workspace->IsHostCutOver(*ticket); });
}

StockMeshBuilder* Render::WaitForStockSurface()
{
    const SetupSimulation* setup = m_workspace->ActiveSetup();
    if (!setup)
        return nullptr;

    // The listener cannot wait for its own thread, and gets the last surface there is.
    const StockMeshBuilder::HandOver due = setup->Builder().DueHandOver();
    WaitUntil([&] { return m_workspace->Setup()->Builder().HasDelivered(due); });
    return !IsClosing() && m_workspace->HasStock() ? &m_workspace->Setup()->Builder() : nullptr;
}

DexelData Render::GetDexelData()
{
    StockMeshBuilder* builder = WaitForStockSurface();
    if (!builder)
        return {};

    builder->RequestDexels();
    if (IsRenderThread())
        builder->ServeDexels();
    const bool served = WaitUntil([this] { return !m_workspace->Setup()->Builder().HasDexelRequest(); });
    return served ? m_workspace->Setup()->Builder().GetDexelData() : DexelData();
}

void Render::RunMeshRefinement()
{
    // Each run has its own end, so one that is under way comes first.
    if (m_workspace->Setup())
        WaitUntil([this] { return !m_workspace->Setup()->Builder().IsRefining(); });
    if (IsClosing())
        return;

    if (!m_workspace->HasStock())
        return ReportNothingToRefine(&m_channels);

    // What the host does next must not reach this run.
    m_workspace->Setup()->Builder().RequestRefinement();
    WaitUntil([this] { return !m_workspace->Setup()->Builder().HasRefinementRequest(); });
}

void Render::AbortMeshRefinement()
{
    if (!m_workspace->Setup())
        return;
    m_workspace->Setup()->Builder().AbortRefinement();
    WaitUntil([this] { return !m_workspace->Setup()->Builder().IsRefining(); });
}

bool Render::ExportSolid(const std::filesystem::path& path)
{
    SetupSimulation* setup = m_workspace->Setup();
    if (!setup || !setup->ExportSolid(path, 1.0 / m_unitFactor))
        return false;
    WaitUntil([this] { return !m_workspace->Setup()->Export().AwaitsMesh(); });
    return true;
}

} // namespace Ostrel
