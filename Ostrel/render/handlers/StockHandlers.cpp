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

/// The active setup's builder, and in `due` the hand-over that was due when first asked; null without a setup then.
StockMeshBuilder* BuilderWithDueHandOver(SimulationWorkspace& workspace, std::optional<StockMeshBuilder::HandOver>& due)
{
    if (!due)
    {
        const SetupSimulation* setup = workspace.ActiveSetup();
        if (!setup)
            return nullptr;
        due = setup->Builder().DueHandOver();
    }
    return &workspace.Setup()->Builder();
}

/// Starts to write the stock in the host's units; false without a stock and while another export runs.
bool StartExport(const StockWork& stock, const std::filesystem::path& path)
{
    SetupSimulation* setup = stock.workspace.Setup();
    return setup && setup->ExportSolid(path, 1.0 / stock.units.MillimetresPerUnit());
}

} // namespace

void Render::SetStockDefinition(const HostStockDefinition& definition)
{
    ToolpathData* const toolpath = GetToolpath();
    PendingStockRequest request;
    request.viewUnits = static_cast<uint32_t>(m_units.Units());
    request.definition = FromHostStockDefinition(definition, request.viewUnits);
    request.toolpathBounds = kDefaultToolpathBounds;
    if (toolpath && toolpath->cutExtent.IsValid())
    {
        const glm::vec3 origin = m_origin.Offset();
        request.toolpathBounds = {toolpath->cutExtent.min - origin, toolpath->cutExtent.max - origin};
    }
    if (toolpath && definition.fitToToolpath && definition.kind == StockKind::Cylinder)
        request.turningRadius = toolpath->LargestTurningRadius();

    // The next position then cuts the new stock, even if it is the one that the old stock was at.
    m_playback.applied.reset();
    m_workspace->SetStockDefinition(std::move(request));
    m_ui->ShowStockQuality({.quality = definition.quality,
                            .iterations = static_cast<uint32_t>(definition.refinementRounds),
                            .enhance = definition.enhance,
                            .lucidra = definition.lucidraMode,
                            .extendedRange = definition.resolutionMode == ResolutionMode::Quality});
    // The getter reads it back at once, also in the listener, where no frame comes before the host's next call.
    PublishStockReadings();
}

bool Render::CreateStock(const HostStockDefinition& definition)
{
    bool asked = false;
    const auto applied = [&](Render& view, bool)
    {
        if (!std::exchange(asked, true))
            view.SetStockDefinition(definition);
        return !view.m_workspace->HasPendingRequest();
    };
    RunTaskUntil(applied);
    return asked;
}

HostStockDefinition Render::GetStock() const
{
    const StockDefinition* definition = m_workspace->GetStockDefinition();
    return definition ? ToHostStockDefinition(*definition, static_cast<uint32_t>(m_units.Units()))
                      : HostStockDefinition();
}

void Render::SetStockEnhanceSettings(const StockEnhanceSettings& settings)
{
    if (SetupSimulation* setup = m_workspace->Setup())
        setup->SetEnhanceSettings(settings);
    // The continuous Lucidra comparison learns the camera from a drawn frame.
    RequestRedraw();
}

bool Render::CutStock(CutRequest segments, const ToolTableEntry& tool)
{
    std::optional<StockSimulation::HostCutTicket> ticket;
    bool queued = false;
    bool refused = false;
    const auto cut = [&](const StockWork& stock, bool last)
    {
        if (!std::exchange(queued, true))
        {
            // The tool is the host's alone and lives only for this call; the setups keep what they cut with.
            ToolRecord record;
            record.SetFromHostTool(tool);
            const ToolAssembly assembly(std::move(record),
                                        kCutToolPrecisionFactor * stock.units.GeometryPrecisionInMillimetres());
            ticket = stock.workspace.CutStock(segments, assembly);
        }
        // The host reads the stock next, so it must show the cut; the frames cut it meanwhile, and other calls go on.
        if (!ticket)
            return true;
        refused = stock.workspace.IsHostCutRefused(*ticket);
        return last || stock.workspace.IsHostCutOver(*ticket);
    };
    RunTaskUntilOn<StockWork>(cut);
    return !refused;
}

bool Render::ReadStockSurface(const std::function<void(StockMeshBuilder&)>& read)
{
    std::optional<StockMeshBuilder::HandOver> due;
    const auto delivered = [&](SimulationWorkspace& workspace, bool last)
    {
        StockMeshBuilder* builder = BuilderWithDueHandOver(workspace, due);
        if (!builder)
            return true;
        // The listener cannot wait for its own thread, and gets the last surface there is.
        if (!last && !builder->HasDelivered(*due))
            return false;
        if (workspace.HasStock())
            read(*builder);
        return true;
    };
    return RunTaskUntilOn<SimulationWorkspace>(delivered);
}

DexelData Render::GetDexelData()
{
    std::optional<StockMeshBuilder::HandOver> due;
    bool requested = false;
    DexelData data;
    const auto served = [&](SimulationWorkspace& workspace, bool last)
    {
        StockMeshBuilder* found = BuilderWithDueHandOver(workspace, due);
        if (!found)
            return true;
        StockMeshBuilder& builder = *found;
        if (!requested)
        {
            if (!last && !builder.HasDelivered(*due))
                return false;
            if (!workspace.HasStock())
                return true;
            builder.RequestDexels();
            requested = true;
            // The last round runs on the render thread, in the listener, where no frame serves the request.
            if (last)
                builder.ServeDexels();
        }
        if (!last && builder.HasDexelRequest())
            return false;
        if (!builder.HasDexelRequest())
            data = builder.GetDexelData();
        return true;
    };
    RunTaskUntilOn<SimulationWorkspace>(served);
    return data;
}

void Render::RunMeshRefinement()
{
    bool requested = false;
    bool nothingToRefine = false;
    const auto taken = [&](SimulationWorkspace& workspace, bool last)
    {
        if (!requested)
        {
            // Each run has its own end, so one that is under way comes first.
            if (!last && workspace.Setup() && workspace.Setup()->Builder().IsRefining())
                return false;
            if (!workspace.HasStock())
                return nothingToRefine = true;

            // What the host does next must not reach this run.
            workspace.Setup()->Builder().RequestRefinement();
            requested = true;
        }
        return last || !workspace.Setup()->Builder().HasRefinementRequest();
    };
    // The host hears that there was nothing to refine on its own thread.
    if (RunTaskUntilOn<SimulationWorkspace>(taken) && nothingToRefine)
        ReportNothingToRefine(&m_channels);
}

void Render::CancelStockCalculation()
{
    m_workspace->CancelCut();
    m_playback.cancelled = true;
}

void Render::AbortMeshRefinement()
{
    bool asked = false;
    const auto ended = [&](SimulationWorkspace& workspace, bool last)
    {
        SetupSimulation* setup = workspace.Setup();
        if (!setup)
            return true;
        if (!std::exchange(asked, true))
            setup->Builder().AbortRefinement();
        return last || !setup->Builder().IsRefining();
    };
    RunTaskUntilOn<SimulationWorkspace>(ended);
}

bool Render::StartSolidExport(const std::filesystem::path& path)
{
    return StartExport(PartsOf<StockWork>(*this), path);
}

bool Render::ExportSolid(const std::filesystem::path& path)
{
    bool started = false;
    const auto meshed = [&](const StockWork& stock, bool last)
    {
        if (!started && !(started = StartExport(stock, path)))
            return true;
        return last || !stock.workspace.Setup()->Export().AwaitsMesh();
    };
    RunTaskUntilOn<StockWork>(meshed);
    return started;
}

bool Render::CalculateLucidra(const LucidraParameters& parameters, uint32_t value)
{
    const auto started = [&](SimulationWorkspace& workspace, bool last)
    {
        SetupSimulation* setup = workspace.ActiveSetup();
        if (!setup)
            return true;
        // The comparison under way comes first; it is waited for between frames, so that they go on meanwhile.
        if (!last && setup->Current().IsLucidraRunning())
            return false;
        setup->Current().CalculateLucidra(parameters, value);
        return true;
    };
    return RunTaskUntilOn<SimulationWorkspace>(started);
}

} // namespace Ostrel

namespace Ostrel
{

StockReadings Render::ReadStock()
{
    // The definition is copied only when it has changed: a mesh stock carries its triangles.
    const StockDefinition* definition = m_workspace->GetStockDefinition();
    std::shared_ptr<const StockDefinition>& published = m_stock.publishedDefinition;
    if (!definition)
        published.reset();
    else if (!published || *published != *definition)
        published = std::make_shared<const StockDefinition>(*definition);

    StockReadings stock{.definition = published, .definitionWaits = m_workspace->HasPendingRequest()};
    if (SetupSimulation* setup = m_workspace->ActiveSetup())
    {
        stock.initialVolume = setup->InitialVolume();
        stock.finalVolume = setup->FinalVolume();
        stock.lucidra = setup->Current().GetLucidraReading();
    }
    if (const SetupSimulation* setup = m_workspace->Setup())
        stock.refined = setup->Builder().GetRefinedMeshReading();
    return stock;
}

void Render::PublishStockReadings()
{
    if (m_ui)
        m_host.PublishStock(ReadStock(), m_workspace->HasStock());
}

} // namespace Ostrel
