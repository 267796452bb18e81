// The stock's exports take the view lock (WithView): they change or read the workspace and its setups, which the frame
// cuts with. OSV_CutStock, and those that return a mesh or the surface, give the lock up while they wait: for the cut
// to be in the stock, or for the stock to be read back. The exceptions leave what they ask for without the lock: the
// removal and compare settings as requests (HostRequests), foreseen in the readings from which their getters read; the
// enhance settings, a cancel, a recalculation, a reset and the end of a refinement as tasks for the next frame.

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

/// Leaves `change` for the next frame and returns at once: the frame applies it first thing, and an export that takes
/// the view lock applies it before its own body, so the host's order holds. It changes nothing that a getter reads
/// without the lock.
template <class Change>
int LeaveStockTask(Render* view, int failure, Change change)
{
    return WithoutViewLock(view, failure, [&] { view->LeaveTask({std::move(change), {}, Changes::Nothing}); });
}

/// As WithView, for a view that has a stock.
template <class Result, class Body>
Result WithStock(Render* view, Result failure, Body&& body, ErrorSource source = ErrorSource())
{
    const auto call = [&]
    {
        SetupSimulation* setup = view->Workspace().ActiveSetup();
        return setup ? Guarded(
                           failure, [&] { return body(*setup); }, source)
                     : failure;
    };
    return WithView(view, failure, call, source);
}

StockVolumeResult ToHostVolume(const std::optional<double>& volume)
{
    return {volume.has_value(), volume.value_or(0.0)};
}

} // namespace

int OSV_CreateStock(Render* view, HostStockDefinition definition)
{
    return WithView(view, 1, [&] { view->CreateStock(definition); });
}

HostStockDefinition OSV_GetStock(Render* view)
{
    return WithView(view, HostStockDefinition(), [&] { return view->GetStock(); });
}

StockVolumeResult OSV_GetInitialStockVolume(Render* view)
{
    return WithStock(view, StockVolumeResult(),
                     [](SetupSimulation& setup) { return ToHostVolume(setup.InitialVolume()); });
}

StockVolumeResult OSV_GetFinalStockVolume(Render* view)
{
    return WithStock(view, StockVolumeResult(),
                     [](SetupSimulation& setup) { return ToHostVolume(setup.FinalVolume()); });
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
    return LeaveStockTask(view, -1, [settings](Render& frame) { frame.SetStockEnhanceSettings(settings); });
}

int OSV_CutStock(Render* view, CutRequest segments, const ToolTableEntry* tool)
{
    return tool ? WithView(view, -1, [&] { view->CutStock(segments, *tool); }) : -1;
}

int OSV_CancelStockCalculation(Render* view)
{
    return LeaveStockTask(view, -1, [](Render& frame) { frame.Workspace().CancelCut(); });
}

void OSV_RecalculateStock(Render* view)
{
    LeaveStockTask(view, 0, [](Render& frame) { frame.Workspace().Recalculate(); });
}

void OSV_InvalidateStock(Render* view)
{
    const auto reset = [](Render& frame)
    {
        if (SetupSimulation* setup = frame.Workspace().ActiveSetup())
            setup->ResetStock(true);
    };
    LeaveStockTask(view, 0, reset);
}

StockMeshResult OSV_GetCurrentStockModel(Render* view, const float* offset)
{
    const auto read = [&]
    {
        StockMeshBuilder* builder = view->WaitForStockSurface();
        return builder ? builder->GetCurrentStockModel(OffsetOrZero(offset)) : StockMeshResult();
    };
    return WithView(view, StockMeshResult(), read);
}

StockRenderingData OSV_GetStockRenderingData(Render* view)
{
    const auto read = [&]
    {
        StockMeshBuilder* builder = view->WaitForStockSurface();
        return builder ? builder->GetRenderingData() : StockRenderingData();
    };
    return WithView(view, StockRenderingData(), read);
}

DexelData OSV_GetDexelData(Render* view)
{
    return WithView(view, DexelData(), [&] { return view->GetDexelData(); });
}

void OSV_RunMeshRefinement(Render* view)
{
    WithView(view, 0, [&] { view->RunMeshRefinement(); });
}

void OSV_AbortMeshRefinement(Render* view)
{
    LeaveStockTask(view, 0, [](Render& frame) { frame.AbortMeshRefinement(); });
}

StockMeshResult OSV_GetRefinedMesh(Render* view, const float* offset)
{
    const auto read = [&]
    {
        const SetupSimulation* setup = view->Workspace().Setup();
        return setup ? setup->Builder().GetRefinedMesh(OffsetOrZero(offset)) : StockMeshResult();
    };
    return WithView(view, StockMeshResult(), read);
}

int OSV_ExportSolid(Render* view, const char16_t* path)
{
    return path ? WithView(view, -1, [&] { return view->ExportSolid(ToPath(path)) ? 0 : -1; }) : -1;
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
    const auto calculate = [&]
    {
        if (SetupSimulation* setup = view->Workspace().ActiveSetup())
            setup->Current().CalculateLucidra(*parameters, value);
    };
    return WithView(view, 1, calculate);
}

LucidraResult OSV_GetLucidraResult(Render* view)
{
    return WithStock(view, LucidraResult(), [&](SetupSimulation& setup) { return setup.Current().GetLucidraResult(); });
}

void OSV_DeleteLucidraResult(LucidraResult result)
{
    delete[] result.distance;
    delete[] result.normal;
    delete[] result.color;
    delete[] result.compare;
}
