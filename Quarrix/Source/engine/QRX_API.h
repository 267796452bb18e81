#pragma once

#include "Quarrix/Source/compare/CompareSettings.h"
#include "Quarrix/Source/compare/LucidraView.h"
#include "Quarrix/Source/enhance/StockModel.h"
#include "Quarrix/Source/enhance/ToolProfileRecord.h"
#include "Quarrix/Source/math/LinearElement.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

/// The stock-mesh engine turns the surface of a cut grid into an exact model of the stock. Each engine works on a
/// thread and a hidden GL context of its own; inputs are copied, and results are immutable snapshots.
///
/// Any thread may call these functions. Given an invalid handle they do nothing and return false or null.
namespace QRX_API
{
/// A slot of the engine table, 0 to 1023.
using EngineHandle = int32_t;
inline constexpr EngineHandle kNoEngine = -1;

/// Indices for `SetParameter` and `GetParameter`.
enum Parameter : uint32_t
{
    kLucidraMode = 0,           ///< Keep the Lucidra maps up to date and draw them; default 1.
    kRefinementRounds = 1,      ///< Default 5.
    kValidElementTypes = 2,     ///< Bit t: elements of type t cut; default all but 2 and 4.
    kCollisionElementTypes = 3, ///< Bit t: a cut by an element of type t is a collision; default 0, 3 and 4.
};

/// How a call of `UpdateStockModel` ended.
enum class UpdateOutcome
{
    Published, ///< `GetStockModel` holds the new model.
    Empty,     ///< The field has no surface: nothing is left of the stock. `GetStockModel` is unchanged.
    Cancelled,
    Failed, ///< No such engine, or it has no GL context, ran out of memory or was destroyed.
};

/// Starts an engine without waiting for it; `kNoEngine` when the table is full. Its drawing belongs to the caller's GL
/// context, which must be current here and in `DestroyEngine`.
EngineHandle CreateEngine();
/// Releases every caller that waits for the engine and joins its worker.
void DestroyEngine(EngineHandle handle);
bool IsValid(EngineHandle handle);

// The material before cutting. Without one the model is the grid's surface as it is.

/// A box without volume leaves the engine without an initial stock.
bool SetBoxStock(EngineHandle handle, const glm::vec3& min, const glm::vec3& max, const glm::mat4& transform);
bool SetCylinderStock(EngineHandle handle, const glm::vec3& start, const glm::vec3& end, float radius,
                      float innerRadius);
bool SetMeshStock(EngineHandle handle, const MeshView& mesh, const glm::mat4& transform);
bool ClearInitialStock(EngineHandle handle);
/// Restricts the material to an axis-aligned box.
bool SetStockIntersection(EngineHandle handle, const glm::vec3& min, const glm::vec3& max);
bool ClearStockIntersection(EngineHandle handle);

// The job.

bool SetCellSize(EngineHandle handle, float cellSize);
bool SetTools(EngineHandle handle, std::span<const ToolProfileRecord> tools);
bool SetToolLinks(EngineHandle handle, std::span<const Qrx::Tools::ToolLink> links);
bool SetToolpathElements(EngineHandle handle, std::span<const Toolpath::LinearElement> elements);
/// The stock is cut by all earlier elements and by `fraction` of this one.
bool SetToolpathPosition(EngineHandle handle, uint32_t element, float fraction);
/// Runs whose ends descend leave the colours of the elements as they were. `initialColorIndex` colours uncut material.
bool SetElementColors(EngineHandle handle, std::span<const ElementColorRun> runs, std::span<const glm::vec4> colors,
                      uint32_t initialColorIndex);
/// An unknown index changes nothing, writes nothing and is not an error.
bool SetParameter(EngineHandle handle, uint32_t index, int32_t value);
bool GetParameter(EngineHandle handle, uint32_t index, uint32_t* value);
/// True while the model is a turned part computed from the lathe profile; it then needs no field.
bool IsTurningMode(EngineHandle handle);

// The stock model.

/// Queues the surface cubes of the cut grid, five words each. `cellCounts` are the grid's point counts less one.
bool SetStockField(EngineHandle handle, std::span<const uint32_t> cubeWords, const glm::uvec3& cellCounts,
                   const glm::mat4& gridToWorld);
/// Blocks until a model of the inputs given so far is published. `progress` receives percentages on the calling thread.
///
/// Several threads may wait at once. A caller that passes `abort` is cancelled only once that flag is set, so
/// cancelling one leaves the others waiting: set the flag, then call `CancelStockModelUpdate`.
/// With no toolpath and a position past its start the call waits until elements arrive.
UpdateOutcome UpdateStockModel(EngineHandle handle, const std::function<void(int)>& progress = {},
                               const std::atomic<bool>* abort = nullptr);
/// Releases the callers of `UpdateStockModel` at once; a step that is already running completes and publishes.
bool CancelStockModelUpdate(EngineHandle handle);
/// The model published last; empty before the first.
std::shared_ptr<const StockModel::Arrays> GetStockModel(EngineHandle handle);

// Comparison with the target part. Deviations are signed distances from the part: positive outside it (excess
// material), negative inside it (a gouge). A deviation is good within the band offset ± tolerance.

/// A closed mesh whose per-index values are the triangles beyond each edge. Its copy on the worker's GPU, and its
/// distance field, are made when a comparison first needs them.
bool SetPartModel(EngineHandle handle, const MeshView& mesh, const glm::mat4& transform);
bool SetCompareSettings(EngineHandle handle, const CompareSettings& settings);
/// Places the stock in the world for drawing and for the Lucidra view.
bool SetModelTransform(EngineHandle handle, const glm::mat4& transform);
/// Draws the engine's overlays in the caller's GL context; true when the Lucidra maps were drawn.
bool RenderView(EngineHandle handle, const CameraView& camera);
bool SetLucidraView(EngineHandle handle, const CameraView& camera);
/// Blocks until the maps of the stored view are published; they are empty when no model is coming to make them from.
bool RunLucidraCompare(EngineHandle handle);
/// Releases the callers of `RunLucidraCompare` at once, with empty maps.
bool CancelLucidraCompare(EngineHandle handle);
/// True, once, after new maps were published.
bool AcknowledgeResults(EngineHandle handle);
/// The deviation at a pixel counted from the top left; false unless the maps are current, hold deviations and show
/// stock there.
bool GetLucidraCompareValue(EngineHandle handle, uint32_t x, uint32_t y, float* value);
/// The colour, normal, distance and compare maps that served the last `RunLucidraCompare`, with their size.
std::shared_ptr<const LucidraMaps> GetLucidraMaps(EngineHandle handle);
} // namespace QRX_API
