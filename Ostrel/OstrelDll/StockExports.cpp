// The stock's exports take no view lock.
//
// Getters read the readings that the view publishes (HostSide): the removal and compare settings, the definition, the
// volumes, the Lucidra maps and the refined mesh, which the render thread publishes at the end of each frame and, in
// the middle of one, before it tells the listener of what they read. Setters leave requests (the removal and compare
// settings) or tasks (the enhance settings, a cancel, a recalculation, a reset) for the next frame, and foresee in the
// readings what their getters read back at once.
//
// The exports that wait for a result (a new stock applied, a host's cut made, the surface read back, the dexels served,
// a refinement started or ended, the mesh of an export, the comparison under way ended) leave a task that looks for it
// once a frame, and wait for that holding no lock (Render::RunTaskUntil).

#include "Ostrel/Stock.h"

#include "Ostrel/OstrelDll/Boundary.h"
#include "Ostrel/host/Text.h"
#include "Ostrel/stock/SetupSimulation.h"
#include "Ostrel/stock/SimulationWorkspace.h"
#include "Ostrel/stock/StockMeshBuilder.h"

using namespace Ostrel;

namespace
{

glm::vec3 OffsetOrZero(const float* offset)
{
    return offset ? glm::vec3(offset[0], offset[1], offset[2]) : glm::vec3(0.0f);
}

/// Leaves `task` for the next frame and returns at once: the frame applies it first thing, and an export that takes
/// the view lock applies it before its own body, so the host's order holds. What it changes of the stock's readings,
/// `foresee` changes in them at once.
int LeaveStockTask(Render* view, int failure, FrameTask task, std::function<void(ViewReadings&)> foresee = {})
{
    task.foresee = std::move(foresee);
    return WithoutViewLock(view, failure, [&] { view->LeaveTask(std::move(task)); });
}

/// A task of the stock that reaches beyond the stock's setups, into the view's own state.
FrameTask OnTheView(std::function<void(Render&)> run)
{
    return {std::move(run), {}, Changes::Nothing};
}

/// The stock's readings as the view last published them, with the requests that wait foreseen.
StockReadings StockOf(Render* view)
{
    return view->Host().Readings().stock;
}

StockVolumeResult ToHostVolume(const std::optional<double>& volume)
{
    return {volume.has_value(), volume.value_or(0.0)};
}

} // namespace

int OSV_CreateStock(Render* view, HostStockDefinition definition)
{
    return WithoutViewLock(view, 1, [&] { return view->CreateStock(definition) ? 0 : 1; });
}

HostStockDefinition OSV_GetStock(Render* view)
{
    const auto read = [&]
    {
        const ViewReadings readings = view->Host().Readings();
        const StockDefinition* definition = readings.stock.definition.get();
        return definition ? ToHostStockDefinition(*definition, static_cast<uint32_t>(readings.units))
                          : HostStockDefinition();
    };
    return WithoutViewLock(view, HostStockDefinition(), read);
}

StockVolumeResult OSV_GetInitialStockVolume(Render* view)
{
    return WithoutViewLock(view, StockVolumeResult(), [&] { return ToHostVolume(StockOf(view).initialVolume); });
}

StockVolumeResult OSV_GetFinalStockVolume(Render* view)
{
    return WithoutViewLock(view, StockVolumeResult(), [&] { return ToHostVolume(StockOf(view).finalVolume); });
}

int OSV_SetStockRemovalSettings(Render* view, StockRemovalSettings settings)
{
    return WithoutViewLock(view, -1, [&] { view->Host().LeaveRequest(settings); });
}

StockRemovalSettings OSV_GetStockRemovalSettings(Render* view)
{
    return WithoutViewLock(view, StockRemovalSettings(), [&] { return view->Host().Readings().removal; });
}

int OSV_SetStockEnhanceSettings(Render* view, StockEnhanceSettings settings)
{
    // The setup's definition takes them; one that waits to be applied keeps its own.
    const auto foresee = [settings](ViewReadings& readings)
    {
        StockReadings& stock = readings.stock;
        if (!stock.definition || stock.definitionWaits)
            return;
        StockDefinition definition = *stock.definition;
        ApplyEnhanceSettings(settings, definition);
        stock.definition = std::make_shared<const StockDefinition>(std::move(definition));
    };
    return LeaveStockTask(view, -1, OnTheView([settings](Render& frame) { frame.SetStockEnhanceSettings(settings); }),
                          foresee);
}

int OSV_CutStock(Render* view, CutRequest segments, const ToolTableEntry* tool)
{
    return tool ? WithoutViewLock(view, -1, [&] { return view->CutStock(segments, *tool) ? 0 : -1; }) : -1;
}

int OSV_CancelStockCalculation(Render* view)
{
    return LeaveStockTask(view, -1, OnTheView([](Render& frame) { frame.CancelStockCalculation(); }));
}

void OSV_RecalculateStock(Render* view)
{
    LeaveStockTask(view, 0, TaskOn<SimulationWorkspace>([](SimulationWorkspace& stock) { stock.Recalculate(); }));
}

void OSV_InvalidateStock(Render* view)
{
    const auto reset = [](SimulationWorkspace& stock)
    {
        if (SetupSimulation* setup = stock.ActiveSetup())
            setup->ResetStock(true);
    };
    // The final volume is measured anew; the initial one stays.
    LeaveStockTask(view, 0, TaskOn<SimulationWorkspace>(reset),
                   [](ViewReadings& readings) { readings.stock.finalVolume.reset(); });
}

StockMeshResult OSV_GetCurrentStockModel(Render* view, const float* offset)
{
    const auto read = [&]
    {
        StockMeshResult result;
        view->ReadStockSurface([&](StockMeshBuilder& builder)
                               { result = builder.GetCurrentStockModel(OffsetOrZero(offset)); });
        return result;
    };
    return WithoutViewLock(view, StockMeshResult(), read);
}

StockRenderingData OSV_GetStockRenderingData(Render* view)
{
    const auto read = [&]
    {
        StockRenderingData result;
        view->ReadStockSurface([&](StockMeshBuilder& builder) { result = builder.GetRenderingData(); });
        return result;
    };
    return WithoutViewLock(view, StockRenderingData(), read);
}

DexelData OSV_GetDexelData(Render* view)
{
    return WithoutViewLock(view, DexelData(), [&] { return view->GetDexelData(); });
}

void OSV_RunMeshRefinement(Render* view)
{
    WithoutViewLock(view, 0, [&] { view->RunMeshRefinement(); });
}

void OSV_AbortMeshRefinement(Render* view)
{
    WithoutViewLock(view, 0, [&] { view->AbortMeshRefinement(); });
}

StockMeshResult OSV_GetRefinedMesh(Render* view, const float* offset)
{
    const auto read = [&] { return view->Host().RefinedMesh().Hand(StockOf(view).refined, OffsetOrZero(offset)); };
    return WithoutViewLock(view, StockMeshResult(), read);
}

int OSV_ExportSolid(Render* view, const char16_t* path)
{
    return path ? WithoutViewLock(view, -1, [&] { return view->ExportSolid(ToPath(path)) ? 0 : -1; }) : -1;
}

int OSV_SetStockCompare(Render* view, const StockCompareSettings* settings)
{
    return settings ? WithoutViewLock(view, -1, [&] { view->Host().LeaveRequest(*settings); }) : -1;
}

StockCompareSettings OSV_GetStockCompare(Render* view)
{
    return WithoutViewLock(view, StockCompareSettings(), [&] { return view->Host().Readings().compare; });
}

int OSV_CalculateLucidra(Render* view, const LucidraParameters* parameters, std::uint32_t value)
{
    if (!view || !parameters)
        return 1;
    // Each pixel takes 16 bytes on the GPU, and a shader is promised storage blocks of 128 MiB.
    constexpr uint32_t kLongestSide = 16'384;
    constexpr uint64_t kMostPixels = 8'388'608;
    const uint64_t pixels = uint64_t{parameters->width} * parameters->height;
    if (pixels == 0 || pixels > kMostPixels || parameters->width > kLongestSide || parameters->height > kLongestSide)
    {
        AddError("A Lucidra image must have between 1 and 8,388,608 pixels, at most 16,384 each way");
        return 1;
    }
    return WithoutViewLock(view, 1, [&] { return view->CalculateLucidra(*parameters, value) ? 0 : 1; });
}

LucidraResult OSV_GetLucidraResult(Render* view)
{
    const auto read = [&]
    {
        const std::optional<LucidraReading> lucidra = StockOf(view).lucidra;
        return lucidra ? CopyLucidraResult(*lucidra) : LucidraResult();
    };
    return WithoutViewLock(view, LucidraResult(), read);
}

void OSV_DeleteLucidraResult(LucidraResult result)
{
    delete[] result.distance;
    delete[] result.normal;
    delete[] result.color;
    delete[] result.compare;
}
