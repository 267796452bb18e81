/*
 * Calls the OSV_ functions with a null view and compares each outcome with a fixed number. The
 * rows of one table hold lambdas that turn status codes, returned records and calls without a
 * result into a single int64_t, so one loop can judge them all. Records go through small
 * predicates that compare either raw bytes or chosen fields, and come out as 1 for a match and 0
 * otherwise. The test runs the table in order, then reads the error list once, so that last check
 * covers all the calls together.
 */
#include "Ostrel/Ostrel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <new>
#include <string>

namespace Testing
{
namespace
{
using namespace Ostrel;

/// Whether a returned record has the bytes of its default, with every other byte 0.
template <class Record>
bool IsDefault(const Record& record)
{
    // The default fields over zero bytes, so that padding compares equal too.
    alignas(Record) unsigned char storage[sizeof(Record)] = {};
    // Without parentheses after the type, this runs only the default member initializers and
    // leaves the other bytes as the zeroed storage had them. The object lives in the local array,
    // so it needs the alignas above and no delete.
    const Record* defaults = new (storage) Record;
    // Compares padding as well as fields, so a record whose fields all match still fails if its
    // padding holds anything but 0.
    return std::memcmp(&record, defaults, sizeof(Record)) == 0; // NOLINT(bugprone-suspicious-memory-comparison)
}

/// Whether a returned record is all zero bytes. Only for records without padding.
template <class Record>
bool IsZero(const Record& record)
{
    // Any default member initializers run here and are then overwritten by the memset. That is the
    // difference from IsDefault: a record with a default of 1.0f in some field can pass only one
    // of the two checks.
    Record zero;
    // The cast to void* keeps compilers from warning about a memset over a type with initializers
    // of its own.
    std::memset(static_cast<void*>(&zero), 0, sizeof(Record));
    // A comparison of bytes, not values: a field of -0.0 has its sign bit set and fails here,
    // though it equals 0.0.
    return std::memcmp(&record, &zero, sizeof(Record)) == 0; // NOLINT(bugprone-suspicious-memory-comparison)
}

// Looks at named fields rather than bytes, so padding has no say in the result, unlike in IsZero.
// The argument type picks between this overload and the one for volumes.
bool IsEmpty(const StockMeshResult& mesh)
{
    return !mesh.triangles && mesh.count == 0 && !mesh.values;
}

// Needs both the cleared flag and the zero: a volume of 0.0 that is marked valid counts as a
// result, not as an empty one.
bool IsEmpty(const StockVolumeResult& volume)
{
    return !volume.valid && volume.volume == 0.0;
}

// One row of the table: what to call and the number that must come back. A new export needs only a
// new row, as long as its outcome can be brought to an int64_t.
struct NullViewCase
{
    // The export's name without its OSV_ prefix, which the test puts back in the failure message.
    std::string name;
    // Captures nothing in any row, so the table can be built before the test starts. Calls without
    // a result use the comma operator to give 0, so such a row shows only that the call returns.
    std::function<int64_t()> call;
    // Either -1, 0 or 1. A 1 has two meanings: in rows that check a record it says that the check
    // held, in the others it is the export's own return value.
    int64_t expected;
};

// Every export that takes a view, called with none: each gives its own fixed failure value and touches nothing.
// Results that are records give 1 when they have the documented value.
const NullViewCase kCases[] = {
    {"CloseView", [] { return OSV_CloseView(nullptr); }, 0},
    {"SetCallbackListener", [] { return (OSV_SetCallbackListener(nullptr, nullptr), 0); }, 0},
    {"GetWindowHandle",
     []
     {
         WindowHandle window{};
         // Sets every byte of the record, padding included, to a value other than 0 before the
         // copy is taken.
         std::memset(static_cast<void*>(&window), 0x5A, sizeof(window));
         WindowHandle untouched = window;
         // Packs two outcomes into one number: the return value counts in tens and differing bytes
         // add 1. A return of 0 with equal bytes gives the expected 0, while a return of -1 with
         // equal bytes gives -10.
         return OSV_GetWindowHandle(nullptr, &window) * 10 +
                (std::memcmp(&window, &untouched, sizeof(window)) == 0 ? 0 : 1);
     },
     0},
    {"GetGLInfo", [] { return int64_t{IsZero(OSV_GetGLInfo(nullptr))}; }, 1},
    {"SetInt", [] { return OSV_SetInt(nullptr, "no such key", 1); }, -1},
    {"GetInt", [] { return OSV_GetInt(nullptr, "no such key"); }, -1},
    // Stock
    {"CreateStock", [] { return OSV_CreateStock(nullptr, HostStockDefinition{}); }, 1},
    {"GetStock", [] { return int64_t{IsDefault(OSV_GetStock(nullptr))}; }, 1},
    {"GetInitialStockVolume", [] { return int64_t{IsEmpty(OSV_GetInitialStockVolume(nullptr))}; }, 1},
    {"GetFinalStockVolume", [] { return int64_t{IsEmpty(OSV_GetFinalStockVolume(nullptr))}; }, 1},
    {"SetStockRemovalSettings", [] { return OSV_SetStockRemovalSettings(nullptr, StockRemovalSettings{}); }, -1},
    {"GetStockRemovalSettings", [] { return int64_t{IsDefault(OSV_GetStockRemovalSettings(nullptr))}; }, 1},
    {"SetStockEnhanceSettings", [] { return OSV_SetStockEnhanceSettings(nullptr, StockEnhanceSettings{}); }, -1},
    {"CutStock", [] { return OSV_CutStock(nullptr, CutRequest{}, nullptr); }, -1},
    {"CancelStockCalculation", [] { return OSV_CancelStockCalculation(nullptr); }, -1},
    {"ExportSolid", [] { return OSV_ExportSolid(nullptr, u"never.stl"); }, -1},
    {"RecalculateStock", [] { return (OSV_RecalculateStock(nullptr), 0); }, 0},
    {"InvalidateStock", [] { return (OSV_InvalidateStock(nullptr), 0); }, 0},
    {"GetCurrentStockModel", [] { return int64_t{IsEmpty(OSV_GetCurrentStockModel(nullptr, nullptr))}; }, 1},
    {"GetRefinedMesh", [] { return int64_t{IsEmpty(OSV_GetRefinedMesh(nullptr, nullptr))}; }, 1},
    {"GetStockRenderingData", [] { return int64_t{IsZero(OSV_GetStockRenderingData(nullptr))}; }, 1},
    {"GetDexelData",
     []
     {
         const DexelData dexels = OSV_GetDexelData(nullptr);
         // Checks the counts as well as the pointers, so a null array that still claims a length
         // fails.
         return int64_t{dexels.offsetCount == 0 && !dexels.offsets && dexels.segmentCount == 0 && !dexels.segments &&
                        dexels.format == 0 && dexels.cellSize == 0.0f};
     },
     1},
    {"RunMeshRefinement", [] { return (OSV_RunMeshRefinement(nullptr), 0); }, 0},
    {"AbortMeshRefinement", [] { return (OSV_AbortMeshRefinement(nullptr), 0); }, 0},
    {"SetStockCompare", [] { return OSV_SetStockCompare(nullptr, nullptr); }, -1},
    {"GetStockCompare",
     [] {
         // Not a case for IsZero, since the second value is 1.0f. The expected values are written
         // out here, so a changed default in the struct would not change what this row asks for.
         return int64_t{OSV_GetStockCompare(nullptr) == StockCompareSettings{false, 1.0f, 0.0f}};
     },
     1},
    {"CalculateLucidra", [] { return OSV_CalculateLucidra(nullptr, nullptr, 0); }, 1},
    {"GetLucidraResult",
     []
     {
         const LucidraResult result = OSV_GetLucidraResult(nullptr);
         // All three numbers must be 0 and all four pointers null; one left-over pointer turns the
         // row's result into 0.
         return int64_t{result.width == 0 && result.height == 0 && result.value == 0 && !result.distance &&
                        !result.normal && !result.color && !result.compare};
     },
     1},
    // Geometries, machine, collisions
    {"CreateGeometries", [] { return OSV_CreateGeometries(nullptr, {}, false); }, 1},
    {"GetGeometries", [] { return int64_t{IsZero(OSV_GetGeometries(nullptr))}; }, 1},
    {"GetGeometry", [] { return int64_t{IsDefault(OSV_GetGeometry(nullptr, u"part"))}; }, 1},
    {"UpdateGeometry", [] { return OSV_UpdateGeometry(nullptr, GeometryRecord{}); }, 1},
    {"SelectGeometry", [] { return OSV_SelectGeometry(nullptr, u"part"); }, -1},
    {"RemoveGeometry", [] { return OSV_RemoveGeometry(nullptr, u"part"); }, -1},
    {"CreateMachine", [] { return OSV_CreateMachine(nullptr, u"{}", {}, {}); }, 1},
    {"LoadMachine", [] { return OSV_LoadMachine(nullptr, u"machine", {}, {}); }, 1},
    {"CreateDefaultMachine", [] { return OSV_CreateDefaultMachine(nullptr, {}); }, 1},
    {"LoadMachineModels", [] { return OSV_LoadMachineModels(nullptr, {}); }, 1},
    {"LoadMachineModelsPath", [] { return OSV_LoadMachineModelsPath(nullptr, u"models"); }, 1},
    {"MountMachineSlots", [] { return OSV_MountMachineSlots(nullptr, 0, nullptr, nullptr); }, -1},
    {"SetMachineOrigin", [] { return OSV_SetMachineOrigin(nullptr, nullptr); }, -1},
    {"SuggestMachineOrigin", [] { return int64_t{IsZero(OSV_SuggestMachineOrigin(nullptr))}; }, 1},
    {"GetMachineOrigin", [] { return int64_t{IsZero(OSV_GetMachineOrigin(nullptr))}; }, 1},
    {"SetAxisTransformation", [] { return OSV_SetAxisTransformation(nullptr, nullptr); }, -1},
    {"SetDataFolder", [] { return OSV_SetDataFolder(nullptr, u"data"); }, -1},
    {"RunCollisionDetection", [] { return OSV_RunCollisionDetection(nullptr); }, 1},
    {"AbortCollisionDetection", [] { return OSV_AbortCollisionDetection(nullptr); }, 1},
    {"GetCollisionReport", [] { return int64_t{IsZero(OSV_GetCollisionReport(nullptr))}; }, 1},
    {"SetCollisionDetectionSettings",
     [] { return OSV_SetCollisionDetectionSettings(nullptr, CollisionDetectionSettings{}); }, -1},
    {"GetCollisionDetectionSettings",
     []
     {
         // The second variable takes the struct's own defaults, so this row follows them if they
         // change.
         const CollisionDetectionSettings settings = OSV_GetCollisionDetectionSettings(nullptr), defaults;
         return int64_t{settings.tolerance == defaults.tolerance && settings.reportAll == defaults.reportAll &&
                        settings.mode == defaults.mode && settings.collideHiddenParts == defaults.collideHiddenParts};
     },
     1},
    {"SetCollisionHighlightSettings",
     [] { return OSV_SetCollisionHighlightSettings(nullptr, CollisionHighlightSettings{}); }, -1},
    {"GetCollisionHighlightSettings",
     []
     {
         const CollisionHighlightSettings settings = OSV_GetCollisionHighlightSettings(nullptr);
         // The expected flags are 1, so a record of zero bytes fails this row.
         return int64_t{settings.flags[0] == 1 && settings.flags[1] == 1 && settings.flags[2] == 1};
     },
     1},
    {"SetGeometryPrecision", [] { return OSV_SetGeometryPrecision(nullptr, 0.01, 0); }, -1},
    {"GetGeometryPrecision", [] { return int64_t{OSV_GetGeometryPrecision(nullptr) == 0.0}; }, 1},
    // Toolpath, tools, playback
    {"SetToolpath", [] { return OSV_SetToolpath(nullptr, nullptr); }, -1},
    {"SetToolTable", [] { return OSV_SetToolTable(nullptr, nullptr); }, -1},
    {"GetToolTable",
     []
     {
         const HostToolTable table = OSV_GetToolTable(nullptr);
         return int64_t{!table.tools && table.toolCount == 0 && !table.meshes && table.meshCount == 0};
     },
     1},
    {"GetCompensationTable",
     []
     {
         const CompensationTable table = OSV_GetCompensationTable(nullptr);
         return int64_t{table.count == 0 && !table.entries};
     },
     1},
    {"SetToolpathMode", [] { return OSV_SetToolpathMode(nullptr, ToolpathMode{}); }, -1},
    {"GetToolpathMode", [] { return static_cast<int64_t>(OSV_GetToolpathMode(nullptr)); }, 0},
    {"SetToolpathOperationVisibility", [] { return OSV_SetToolpathOperationVisibility(nullptr, 0, false); }, -1},
    {"SetProgress", [] { return OSV_SetProgress(nullptr, 0.5, ProgressMode::TimeFraction); }, -1},
    {"GotoLine", [] { return OSV_GotoLine(nullptr, 1); }, -1},
    {"GotoEntity", [] { return OSV_GotoEntity(nullptr, 1); }, -1},
    {"GotoCommand", [] { return OSV_GotoCommand(nullptr, GotoTarget::End); }, 1},
    {"UpdateSpeed", [] { return OSV_UpdateSpeed(nullptr, 2.0); }, -1},
    {"SetStopConditions", [] { return OSV_SetStopConditions(nullptr, StopConditions{}); }, -1},
    {"GetStopConditions", [] { return int64_t{IsZero(OSV_GetStopConditions(nullptr))}; }, 1},
    // Camera, interface, session
    {"SetView", [] { return OSV_SetView(nullptr, StandardView{}); }, -1},
    {"SetProjection", [] { return OSV_SetProjection(nullptr, Projection{}); }, -1},
    {"PanView", [] { return OSV_PanView(nullptr, 1.0, 1.0); }, -1},
    {"RotateView", [] { return OSV_RotateView(nullptr, 1.0, 1.0); }, -1},
    {"SetCamera", [] { return OSV_SetCamera(nullptr, nullptr, nullptr, nullptr); }, -1},
    {"SetCuttingPlane", [] { return OSV_SetCuttingPlane(nullptr, HostCuttingPlane{}); }, -1},
    {"GetCuttingPlane",
     []
     {
         const HostCuttingPlane plane = OSV_GetCuttingPlane(nullptr);
         // The mode must be 6, not 0, so a zeroed record fails here too. The cast allows the
         // comparison with a plain number.
         return int64_t{static_cast<int>(plane.mode) == 6 && plane.clipGeometries == 0 && plane.followTool == 0};
     },
     1},
    {"SetUnits", [] { return OSV_SetUnits(nullptr, 1); }, -1},
    {"SetDecimals", [] { return OSV_SetDecimals(nullptr, 3); }, -1},
    {"ExportSimulation", [] { return OSV_ExportSimulation(nullptr, u"never.session"); }, -1},
    {"Question", [] { return int64_t{OSV_Question(nullptr, Question{})}; }, 0},
    {"Command", [] { return OSV_Command(nullptr, Command{}); }, 1},
    {"AddKeyBinding", [] { return OSV_AddKeyBinding(nullptr, KeyBinding{}); }, -1},
    {"ReleaseKeyBindings", [] { return OSV_ReleaseKeyBindings(nullptr); }, -1},
};

// Creates no view at all, so no row can depend on state that an earlier row left in one.
TEST(NullView, EveryViewExportGivesItsFailureValue)
{
    // EXPECT_EQ does not stop the loop, so one run reports every row that fails, each under its
    // own name.
    for (const NullViewCase& c : kCases)
        EXPECT_EQ(c.call(), c.expected) << "OSV_" << c.name;

    // Takes no view, so it can be asked after calls that had none. It is read after the whole
    // table, so a count above 0 does not tell which row caused it.
    const ErrorArray errors = OSV_GetErrors();
    EXPECT_EQ(errors.count, 0u) << "a null view is no error";
    // Hands the array back. It is reached even when the count is wrong, because EXPECT_EQ carries
    // on where an ASSERT_EQ would leave the test before this call.
    OSV_DestroyErrors(errors);
}

} // namespace
} // namespace Testing
