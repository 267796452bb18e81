#pragma once

#include "Ostrel/stock/CutRequest.h"
#include "Ostrel/stock/ElementMap.h"
#include "Ostrel/stock/SolidExport.h"
#include "Ostrel/stock/StockDescription.h"
#include "Ostrel/stock/StockSimulation.h"

#include <future>
#include <optional>

namespace Ostrel
{

class RotaryTransform;
class ToolAssembly;
class ToolTable;
struct StockGrid;

/// Changes `definition` as the enhance settings change the definition of a setup.
void ApplyEnhanceSettings(const StockEnhanceSettings& settings, StockDefinition& definition);

/// One stock and the job that cuts it. It feeds two stock records, the current one that follows the playback and the
/// final one that measures the whole job, and keeps a requested cut alive until it is reached or cancelled.
///
/// Used under the view lock. Construction, destruction and whatever is marked "GL" need the render thread.
class SetupSimulation
{
public:
    SetupSimulation();
    ~SetupSimulation();

    StockSimulation& Current() { return m_current; }
    const StockSimulation& Current() const { return m_current; }
    StockSimulation& Final() { return m_final; }
    StockMeshBuilder& Builder() const { return m_current.Builder(); }

    void SetListener(CallbackListener* listener);
    void SetMessageSink(const MessageSink& sink);
    /// Ends the cuts under way at their next batch once requested: when the view closes.
    void SetStop(const std::stop_token& stop);
    void SetStockRemovalSettings(const StockRemovalSettings& settings);
    void SetEnhanceSettings(const StockEnhanceSettings& settings);

    // ---- The stock (SetupStock.cpp)

    /// GL. Stores the definition and builds its stock, unless that is the present one. An empty box changes nothing.
    void ApplyStockDescription(const StockDescription& description);

    /// GL. Builds the stock anew within `region`, or whole.
    void SetIntersection(const std::optional<Qrx::AABB>& region);

    /// GL. Builds the stock anew at a quality from 0 to 1, which also replaces an absolute cell size.
    void SetQuality(float quality);

    void RemoveStock();

    /// Whether there is a stock.
    bool IsActive() const { return m_active; }
    const StockDefinition& Definition() const { return m_definition; }

    /// Of the stock built last; null before the first.
    const StockDescription* Description() const { return m_description.get(); }

    std::optional<double> InitialVolume() const;
    std::optional<double> FinalVolume() const;

    // ---- Tools and toolpath. Taking either restores the uncut stock, which then follows the playback again.

    void InvalidateTools() { m_toolsReceived = false; }
    void InvalidateToolpath() { m_toolpathReceived = false; }
    bool NeedsTools() const { return !m_toolsReceived; }
    bool NeedsToolpath() const { return !m_toolpathReceived; }

    /// GL.
    void SetTools(const ToolTable& tools);

    /// GL. `offset` takes the toolpath's points to where they lie relative to the workpiece origin.
    void SetToolpath(const ToolpathData& toolpath, const RotaryTransform& rotary, const glm::vec3& offset);

    const ElementMap& Elements() const { return m_elements; }

    // ---- The cut

    /// The stock is to go to the playback position, and its arrival is to be reported.
    void RequestCut() { m_request.Request(); }
    void RepeatCutRequest();
    void CancelCut();

    /// The playback starts over: a stock that is built next stays uncut until a cut is requested.
    void ForgetPlayback() { m_request.ForgetPlayback(); }

    /// Cuts anew up to the playback position.
    void Recalculate();

    /// Restores the uncut stock and leaves it so. With `bothRecords` the results of the final one go too.
    void ResetStock(bool bothRecords);

    /// While it is on, requests wait.
    void SetStockHold(bool hold) { m_request.SetHold(hold); }

    /// Whether a requested cut is under way: not reported yet, nor cancelled.
    bool IsCutting() const { return m_request.IsCutting(); }

    /// Whether the stock waits to be told the playback position.
    bool WantsPlaybackPosition() const { return m_request.WantsPlaybackPosition(); }

    /// Aims the current record at a fraction of the toolpath's distance. Without a toolpath there is nothing to cut.
    void SetPlaybackTime(const ToolpathData* toolpath, double distance);

    /// How far the stock has been cut, as a fraction of the toolpath's distance; nothing unless it lags behind.
    std::optional<double> ReachedDistance() const;

    /// Queues moves for the current record; their end is reported like that of a requested cut. The ticket tells
    /// when they are over.
    StockSimulation::HostCutTicket CutStock(CutRequest segments, const ToolAssembly& tool);

    /// The queued moves are cut, or cancelled, or the stock was reset or replaced under them.
    bool IsHostCutOver(StockSimulation::HostCutTicket ticket) const { return m_current.IsHostCutOver(ticket); }

    /// The queued moves were refused, and the stock is cut without them.
    bool IsHostCutRefused(StockSimulation::HostCutTicket ticket) const { return m_current.IsHostCutRefused(ticket); }

    /// GL. One step of the current record; with `sample` an unfinished cut is shown too. True while more is to do.
    bool UpdateCurrentRecord(bool sample);

    /// GL. One step of the final record; true while more is to do.
    bool UpdateFinalRecord();

    /// GL. One step of the meshes, the part and the export; true while more is to do.
    bool UpdateResults();

    /// True, once, when the requested cut is over and its stock can be read.
    bool TakeFinishedCut();

    /// Whether the current record has cut anything since the last call.
    bool TakeCutResultsChanged() { return std::exchange(m_cutResultsChanged, false); }

    /// GL. Has the final record cut to the end with all tool parts, and returns how far it has come.
    CutEventBundle GetFinalStockResult();

    // ---- Placement

    /// `base` takes the workpiece origin to the scene.
    void SetBaseTransform(const glm::mat4& base);
    void ApplyMoveTransforms(const MotionTransforms& transforms);

    /// How the motion track has moved the stock from where its field lies.
    glm::mat4 StockTransform() const;

    /// From the field's coordinates to the scene.
    glm::mat4 DisplayTransform() const { return m_baseTransform * StockTransform(); }

    // ---- Comparison and export

    void SetCompareSettings(const StockCompareSettings& settings);

    /// Has the part prepared on a thread, unless the setup has it already. `transform` places it relative to the
    /// workpiece origin. While one part is being prepared, another is passed over: offer it again.
    void SetTargetPart(IndexedMesh& mesh, const glm::mat4& transform);

    /// Starts to write the stock, scaled; false without a stock and while another export runs.
    bool ExportSolid(const std::filesystem::path& path, double scale);
    const SolidExport& Export() const { return m_export; }

private:
    struct TargetPart
    {
        std::uint64_t id = 0;
        glm::mat4 transform{1.0f}; ///< Into the field's coordinates.
        StockSimulation::Clock::time_point startTime;
    };

    struct StockGrids;

    /// The grids of the described stock; none, with an error entry, when single precision cannot represent them.
    std::optional<StockGrids> PlanGrids();
    /// Puts the described stock on these grids and starts cutting it.
    void BuildStock(const StockGrids& grids);
    /// Both, for a change of the stock in place.
    void RebuildStock();
    StockGrid SizeCurrentGrid(const Qrx::AABB& worldBox, std::uint32_t padding);
    void SetStockSource(StockSimulation& record, const StockGrid& grid, const Qrx::AABB& box) const;
    void SetPlacement(const glm::dmat4& placement);
    void SetFeatureSize(double cellSize);
    void ApplyEngineSettings();

    void UpdateToolLinks();
    void OnStockRestored();
    void UpdateHostCuts();
    void UpdateModelTransform();
    bool UpdatePartDistanceField();

    MessageSink m_sink;
    StockSimulation m_current{true};
    StockSimulation m_final{false};
    StockDefinition m_definition;
    std::unique_ptr<StockDescription> m_description;
    bool m_active = false;

    bool m_toolsReceived = false;
    bool m_toolpathReceived = false;
    ToolIdMap m_toolIndices;
    ElementMap m_elements;

    RequestedCut m_request;
    bool m_cutResultsChanged = false;

    glm::dmat4 m_placement{1.0};
    glm::mat4 m_baseTransform{1.0f};
    std::optional<glm::mat4> m_workpieceTransform; ///< Stands in for the placement while the motion track says so.

    void PreparePart(IndexedMesh part);

    TargetPart m_targetPart; ///< The latest that the host wants.
    std::future<std::shared_ptr<const GPUModel>> m_partPreparation;
    std::uint64_t m_preparedPartId = 0;    ///< Of the part under preparation.
    std::optional<IndexedMesh> m_nextPart; ///< Wanted since; prepared once the preparation under way is done.
    SolidExport m_export;
};

} // namespace Ostrel
