#pragma once

// The stock: defining it, cutting it, and reading the cut stock back.
//
// The usual order is OSV_SetToolTable, OSV_SetToolpath, OSV_CreateStock, command 3 (run), OSV_SetProgress, and then
// waiting for listener code 17. Meshes, dexels and volumes are always returned in millimetres.

#include "Ostrel/Base.h"
#include "Ostrel/Meshes.h"

#include <cstddef>
#include <cstdint>

namespace Ostrel
{

struct ToolTableEntry;

enum class StockKind : std::int32_t
{
    Cylinder = 0,
    BoxBySize = 1,
    BoxByCorners = 2,
    StlFile = 3,
    Triangles = 4,
    Dexels = 5,
    None = 6, ///< No shape of its own: with fitToToolpath a box, or a cylinder for a tall toolpath; else nothing.
};

/// The point of the stock's box that lies at the anchor position. Any other value puts its minimum at the origin.
enum class StockAnchor : std::int32_t
{
    TopCentre = 0,
    BottomCentre = 1,
    TopMaxXMaxY = 2,
    TopMaxXMinY = 3,
    TopMinXMaxY = 4,
    TopMinXMinY = 5,
    BottomMaxXMaxY = 6,
    BottomMaxXMinY = 7,
    BottomMinXMaxY = 8,
    BottomMinXMinY = 9,
    MinYFaceCentre = 10,
    MaxYFaceCentre = 11,
    MinXFaceCentre = 12,
    MaxXFaceCentre = 13,
    Centre = 14,
};

/// Any other value counts as Z.
enum class CylinderAxis : std::int32_t
{
    X = 0,
    Y = 1,
    Z = 2,
};

/// Any other value counts as Identity.
enum class PlacementMode : std::int32_t
{
    Identity = 0,
    AnglesAndPosition = 1,
    Matrix = 2,
};

enum class ResolutionMode : std::int32_t
{
    Quality = 0,            ///< The quality is in [0, 1], and the user may choose the refinement rounds.
    QualityFixedRounds = 1, ///< The quality is in [0, 1].
    CellSize = 2,           ///< The quality is the accuracy wanted, as a length; grid and rounds follow from it.
};

struct HostPlacement
{
    PlacementMode mode = PlacementMode::Identity;
    float position[3] = {};
    float angles[3] = {};  ///< Degrees, z-x-z order; the rotation comes before the translation.
    float matrix[16] = {}; ///< Column-major, with the translation in elements 12 to 14.
};
static_assert(sizeof(HostPlacement) == 92);

/// A stock as the host describes it. Lengths are in `units` when `unitsGiven` is set, else in the view's units.
struct HostStockDefinition
{
    bool fitToToolpath = false; ///< Size a box or cylinder from the bounds of the toolpath.
    StockKind kind = StockKind::None;
    StockAnchor anchor = StockAnchor::TopCentre;
    float anchorPosition[3] = {}; ///< For a box by corners: an offset added to both corners.
    float length = 0.0f;          ///< Of a cylinder along its axis, or the height of a box by size.
    float diameter = 0.0f;
    float innerDiameter = 0.0f; ///< 0 for a solid bar.
    CylinderAxis cylinderAxis = CylinderAxis::Z;
    float boxLength = 0.0f; ///< In x.
    float boxWidth = 0.0f;  ///< In y.
    float boxMinimum[3] = {};
    float boxMaximum[3] = {};
    std::int32_t boxTag = 0; ///< The host's own: stored and returned, and reset when a box is fitted.
    float quality = 0.5f;    ///< See ResolutionMode.
    HostPlacement stockPlacement;
    HostPlacement setupPlacement; ///< Setup x stock placement carries the stock to where the toolpath cuts.
    char16_t stlPath[256] = {};
    std::int32_t units = 0; ///< 0 millimetres, else inches. Mesh stocks are always in these units.
    bool unitsGiven = false;
    const SimTriangle* triangles = nullptr; ///< A closed mesh; copied by the call.
    std::uint32_t triangleCount = 0;
    std::uint8_t reserved0[12] = {};

    /// A dexel stock is what OSV_GetDexelData returned; the lists are copied by the call.
    std::uint32_t dexelOffsetCount = 0;
    const std::uint32_t* dexelOffsets = nullptr;
    std::uint32_t dexelSegmentCount = 0;
    const std::uint32_t* dexelSegments = nullptr;
    std::uint32_t dexelPointCounts[3] = {};
    float dexelCellSize = 0.0f;
    std::uint8_t reserved1[28] = {};
    float dexelMatrix[16] = {}; ///< Column-major, from stock coordinates to grid point indices.
    std::uint8_t reserved2[4] = {};

    float color[3] = {0.176f, 0.176f, 0.176f};
    ResolutionMode resolutionMode = ResolutionMode::Quality;
    std::int32_t refinementRounds = 2; ///< Of the exact stock model; at most 16 are run.
    bool enhance = true;               ///< Build the exact stock model; always on with ResolutionMode::CellSize.
    bool lucidraMode = false;          ///< Show the Lucidra comparison continuously.
};
static_assert(sizeof(HostStockDefinition) == 976);
static_assert(offsetof(HostStockDefinition, quality) == 76);
static_assert(offsetof(HostStockDefinition, setupPlacement) == 172);
static_assert(offsetof(HostStockDefinition, units) == 776);
static_assert(offsetof(HostStockDefinition, triangles) == 784);
static_assert(offsetof(HostStockDefinition, dexelOffsetCount) == 808);
static_assert(offsetof(HostStockDefinition, dexelPointCounts) == 840);
static_assert(offsetof(HostStockDefinition, dexelMatrix) == 884);
static_assert(offsetof(HostStockDefinition, color) == 952);
static_assert(offsetof(HostStockDefinition, lucidraMode) == 973);

/// What a feed move does to the stock while the spindle stands still.
enum class StoppedSpindleMode : std::uint32_t
{
    Ignore = 0,
    Cut = 1,
    CutAndHighlight = 2,
};

struct StockRemovalSettings
{
    bool refine = true;                ///< Refine the stock mesh once the playback rests.
    bool simplify = true;              ///< Merge the flat regions of the refined mesh.
    bool initialBlockDistinct = false; ///< Uncut faces get a colour of their own.
    bool applyRapidMoves = true;       ///< Rapid moves remove material, which is highlighted.
    bool colorByTool = false;
    bool colorByOperation = false; ///< Wins over colorByTool.
    std::uint8_t reserved0[2] = {};
    StoppedSpindleMode stoppedSpindleMode = StoppedSpindleMode::Cut;
    std::uint8_t hostFlag = 0;    ///< The host's own: stored and returned.
    bool gridSurfaceOnly = false; ///< Draw the surface of the grid as it is and build no mesh from it.
    std::uint8_t reserved1[2] = {};

    bool operator==(const StockRemovalSettings&) const = default;
};
static_assert(sizeof(StockRemovalSettings) == 16);
static_assert(offsetof(StockRemovalSettings, stoppedSpindleMode) == 8);
static_assert(offsetof(StockRemovalSettings, gridSurfaceOnly) == 13);

struct StockEnhanceSettings
{
    std::uint32_t refinementRounds = 2; ///< At most 16 are run.
    bool enhance = true;
    bool lucidraMode = false;
    std::uint8_t reserved[2] = {};
};
static_assert(sizeof(StockEnhanceSettings) == 8);

/// Comparison of the stock with the workpiece geometry, in the view's units. A deviation is positive outside the
/// part (excess material) and negative for a gouge; it is good within offset +- tolerance.
struct StockCompareSettings
{
    bool enabled = false;
    float tolerance = 1.0f;
    float offset = 0.0f; ///< The stock to leave.

    bool operator==(const StockCompareSettings&) const = default;
};
static_assert(sizeof(StockCompareSettings) == 12);

/// One straight move of OSV_CutStock, in millimetres.
struct CutSegment
{
    float start[3] = {};
    float end[3] = {};
    float toolAxis[3] = {0.0f, 0.0f, 1.0f};
    std::uint32_t elementCode = 1; ///< 0 rapid, 1 feed, 3 feed with the spindle stopped; 2 and 4 remove nothing.
    std::uint8_t reserved[8] = {};
};
static_assert(sizeof(CutSegment) == 48);

using CutRequest = HostArray<CutSegment>;

struct StockVolumeResult
{
    bool valid = false;
    double volume = 0.0; ///< Cubic millimetres.
};
static_assert(sizeof(StockVolumeResult) == 16);

/// Triangles of the stock. The view owns them until the next call of the export that returned them.
struct StockMeshResult
{
    const SimTriangle* triangles = nullptr;
    std::uint32_t count = 0;
    /// Null, or the deviation from the part at each corner: 0 and 1 are the two ends of the tolerance band.
    const double* values = nullptr;
};
static_assert(sizeof(StockMeshResult) == 24);

/// The cells of the stock grid that the surface passes through. The view owns the words until the next call.
///
/// A cube takes five words. The first twelve bytes belong to the marching-cubes edges 0, 3, 8, 1, 9, 10, 2, 11, 4, 7,
/// 5 and 6: with m = b & 127 when the edge's lower end is inside, else 127 - (b & 127), the surface crosses it at
/// (m + 0.5) / 128. The fourth word has four bits per corner: inside, then a colour index. The fifth is the cell,
/// (x * cellCounts[1] + y) * cellCounts[2] + z.
struct StockRenderingData
{
    const std::uint32_t* cubeWords = nullptr;
    std::uint32_t wordCount = 0;
    float cellCounts[3] = {};
    std::uint32_t format = 0; ///< 2 when the record is filled.
    std::uint8_t reserved0[24] = {};
    float gridFromWorld[16] = {}; ///< Row-major.
    std::uint8_t reserved1[4] = {};
};
static_assert(sizeof(StockRenderingData) == 120);
static_assert(offsetof(StockRenderingData, gridFromWorld) == 52);

/// Where each line of the stock grid enters and leaves material. The view owns the lists until the next call.
struct DexelData
{
    std::uint32_t offsetCount = 0;          ///< The number of lines plus one.
    const std::uint32_t* offsets = nullptr; ///< Line i has the segment values [offsets[i], offsets[i + 1]).
    std::uint32_t segmentCount = 0;
    const std::uint32_t* segments = nullptr; ///< Ascending within a line.
    std::uint32_t pointCounts[3] = {};
    float cellSize = 0.0f;
    std::uint32_t format = 0; ///< 2 when the record is filled.
    std::uint8_t reserved0[24] = {};
    float gridFromWorld[16] = {}; ///< Column-major.
    std::uint8_t reserved1[4] = {};
};
static_assert(sizeof(DexelData) == 144);
static_assert(offsetof(DexelData, pointCounts) == 32);
static_assert(offsetof(DexelData, gridFromWorld) == 76);

/// The camera of a Lucidra comparison (OSV_CalculateLucidra).
struct LucidraParameters
{
    float cameraMatrix[16] = {}; ///< Projection times view, world to clip space, column-major as OpenGL takes it.
    std::uint32_t width = 0;     ///< Of the image, in pixels: 1 to 16384 each way, and at most 8,388,608 in all.
    std::uint32_t height = 0;
    float cameraPosition[3] = {};  ///< The eye, in world coordinates.
    float viewDirection[3] = {};   ///< From the eye into the scene.
    std::uint32_t perspective = 0; ///< 1 for a perspective view; anything else is orthographic.
    std::uint8_t reserved[4] = {};
};
static_assert(sizeof(LucidraParameters) == 104);
static_assert(offsetof(LucidraParameters, width) == 64 && offsetof(LucidraParameters, cameraPosition) == 72);
static_assert(offsetof(LucidraParameters, viewDirection) == 84 && offsetof(LucidraParameters, perspective) == 96);

/// What a Lucidra comparison saw: four maps of width x height pixels each, stored row by row with the bottom row
/// first, as OpenGL reads a framebuffer; the pixel at column x and row y from the bottom is entry y * width + x.
/// The maps are the host's: free them with OSV_DeleteLucidraResult. A map that was not made is null.
struct LucidraResult
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t value = 0; ///< The value that was given to OSV_CalculateLucidra.
    std::uint8_t reserved[4] = {};
    /// The depth of the stock seen in each pixel, as the depth buffer would hold it under the camera matrix: 0 at the
    /// near plane, 1 at the far plane, and exactly 1.0 where no stock is seen.
    float* distance = nullptr;
    /// Four signed bytes a pixel: the unit normal of the surface, out of the material, in stock coordinates, as x, y,
    /// z times 127 and 0; all four 0 where no stock is seen.
    std::uint8_t* normal = nullptr;
    /// Four bytes a pixel, red first: the colour of the toolpath element that cut the surface, or of uncut material;
    /// all four 0 where no stock is seen.
    std::uint8_t* color = nullptr;
    /// The deviation from the workpiece geometry in millimetres: positive for excess material, negative for a gouge;
    /// 0.0 where no stock is seen. Null while the comparison with the workpiece is off.
    float* compare = nullptr;
};
static_assert(sizeof(LucidraResult) == 48);
static_assert(offsetof(LucidraResult, distance) == 16 && offsetof(LucidraResult, compare) == 40);
} // namespace Ostrel

/// Replaces the stock and returns once the view has taken it over; playback then starts from position 0. A definition
/// without a valid size builds nothing; an unusable file or dexel list, a setup or stock placement that cannot be
/// inverted, or a stock too large for a grid of single-precision numbers, also adds to the error list, and the stock
/// before stays. 1 for a null view.
OSV_API int OSV_CreateStock(Ostrel::Render* view, Ostrel::HostStockDefinition definition);

/// The stock as it was applied, so a fitted stock comes back with its sizes. A stock given as triangles is written to
/// a temporary STL file and comes back as that file. A dexel stock comes back without its lists, so it cannot be given
/// again as it is: OSV_GetDexelData has them.
OSV_API Ostrel::HostStockDefinition OSV_GetStock(Ostrel::Render* view);

/// The volume before any cut; valid at the latest when listener code 17 arrives.
OSV_API Ostrel::StockVolumeResult OSV_GetInitialStockVolume(Ostrel::Render* view);

/// The volume at the end of the toolpath; valid once a collision detection has finished. Feed moves with a stopped
/// spindle always cut it, whatever StockRemovalSettings::stoppedSpindleMode says, so that the run can report them.
OSV_API Ostrel::StockVolumeResult OSV_GetFinalStockVolume(Ostrel::Render* view);

/// Applies to what is cut from now on; OSV_RecalculateStock applies it to the whole stock. Every byte is kept and read
/// back, and a change of any one takes effect. -1 for a null view.
OSV_API int OSV_SetStockRemovalSettings(Ostrel::Render* view, Ostrel::StockRemovalSettings settings);
OSV_API Ostrel::StockRemovalSettings OSV_GetStockRemovalSettings(Ostrel::Render* view);

/// Changes the exact model's settings of the present stock. With ResolutionMode::CellSize the rounds follow from the
/// cell size, so `refinementRounds` is not used, and the exact model stays on. -1 for a null view.
OSV_API int OSV_SetStockEnhanceSettings(Ostrel::Render* view, Ostrel::StockEnhanceSettings settings);

/// Cuts the present stock along the segments with one tool, whatever the run flag says, and returns once the stock
/// has been cut so: what is read of the stock next shows the cut. The view draws and answers other calls meanwhile. A
/// cancel, a stock reset or replaced, or the view closing ends the wait early; without a stock, and when called from
/// the listener, it returns at once. Listener code 17 follows once the cut stock's surface is there, and at once
/// without a stock. The cuts stay until the stock is next rebuilt, as by rewinding. -1 for a null view or tool, and for
/// a tool that the graphics device cannot sweep along the segments: the error list says so, and the stock is cut anew
/// without it.
OSV_API int OSV_CutStock(Ostrel::Render* view, Ostrel::CutRequest segments, const Ostrel::ToolTableEntry* tool);

/// Stops the running cut where it is; listener code 17 follows. -1 for a null view.
OSV_API int OSV_CancelStockCalculation(Ostrel::Render* view);

/// Cuts the stock anew up to the playback position; listener code 17 follows.
OSV_API void OSV_RecalculateStock(Ostrel::Render* view);

/// Discards every cut and restores the uncut stock; listener code 17 follows.
OSV_API void OSV_InvalidateStock(Ostrel::Render* view);

/// The surface of the stock grid after the last finished cut, moved by `offset` (three floats, or null). Its triangles
/// run counter-clockwise seen from outside, as those of every mesh that the view returns or writes. Each corner's flag
/// is its colour index. Blocks until that surface has been read back; all zero without a stock.
OSV_API Ostrel::StockMeshResult OSV_GetCurrentStockModel(Ostrel::Render* view, const float* offset);

/// The same surface as cube records. Blocks likewise; all zero without a stock and for turned stock, which has no grid.
OSV_API Ostrel::StockRenderingData OSV_GetStockRenderingData(Ostrel::Render* view);

/// The stock as dexels, which OSV_CreateStock accepts as a stock. Blocks until they are built; all zero without a
/// stock and for turned stock.
OSV_API Ostrel::DexelData OSV_GetDexelData(Ostrel::Render* view);

/// Starts to refine the stock after the last finished cut: the exact model when enhancement is on. Listener code 14
/// reports the progress and code 15 the end, with value 0 when there was nothing to refine. With the comparison on,
/// code 16 follows when the deviations are ready. A run that is under way is waited for first, so its code 15 comes
/// before this call returns. Replacing or removing the stock ends a run with code 15 of value 0, and withdraws the
/// refined mesh.
OSV_API void OSV_RunMeshRefinement(Ostrel::Render* view);

/// Stops a running refinement and returns when it has ended; it sends no further codes.
OSV_API void OSV_AbortMeshRefinement(Ostrel::Render* view);

/// The result of the last refinement, moved by `offset` (three floats, or null); all zero before code 15. The first
/// call after code 16 also returns the deviations.
OSV_API Ostrel::StockMeshResult OSV_GetRefinedMesh(Ostrel::Render* view, const float* offset);

/// Starts to write the stock as a binary STL file in the view's units, first waiting for its mesh if that is still
/// being built. Missing folders of the path are made. Question 17 tells whether the export is running; a failure goes
/// to the error list. Returns 0 when started, -1 without a stock or while another export runs.
OSV_API int OSV_ExportSolid(Ostrel::Render* view, const char16_t* path);

/// -1 for a null view or record.
OSV_API int OSV_SetStockCompare(Ostrel::Render* view, const Ostrel::StockCompareSettings* settings);
OSV_API Ostrel::StockCompareSettings OSV_GetStockCompare(Ostrel::Render* view);

/// Starts a Lucidra comparison of the present stock for a camera and returns; listener code 19 with value 1 tells when
/// OSV_GetLucidraResult has its maps. The comparison moves the surface seen in every pixel onto the exact surface
/// that the tools swept, and shows, where classes of deviation are hidden, the first surface behind of a shown class.
/// A comparison that is still running is waited for first. Without a stock nothing starts and 0 is returned; with
/// stock that no exact model describes, such as turned stock, the maps come back empty. 1 for a null view or record,
/// and, with an entry in the error list, for an image of no pixels or of more than the record allows.
OSV_API int OSV_CalculateLucidra(Ostrel::Render* view, const Ostrel::LucidraParameters* parameters,
                                 std::uint32_t value);

/// Copies of the maps of the last Lucidra comparison, which the host frees with OSV_DeleteLucidraResult; all zero
/// without a stock or before the first comparison. Each call makes new copies.
OSV_API Ostrel::LucidraResult OSV_GetLucidraResult(Ostrel::Render* view);

/// Frees the maps of a result of OSV_GetLucidraResult; null maps are passed over.
OSV_API void OSV_DeleteLucidraResult(Ostrel::LucidraResult result);
