#pragma once

#include "Ostrel/Stock.h"
#include "Ostrel/geometry/IndexedMesh.h"
#include "Ostrel/host/MessageSink.h"
#include "Ostrel/stock/StockMeshWorker.h"
#include "Ostrel/stock/StockPainter.h"
#include "Ostrel/stock/StockReadings.h"
#include "Ostrel/stock/field/CubeExtractor.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace Ostrel
{

class CallbackListener;
class PartField;

/// What an export needs of the stock: its finished mesh, or else a surface that is still to be welded.
struct SolidSource
{
    IndexedMesh mesh;
    std::shared_ptr<const StockSurface> surface;
    float cellSize = 0.0f;
};

/// Turns the field of a stock record into what the view draws and the host reads.
///
/// A field that is handed over is extracted on one `Update` and read back on the next. Its cubes can be drawn at once;
/// a worker then builds the finished mesh, which takes their place. A second worker serves the host's refinement.
/// Turned stock has no field, and the engine's model stands in for the read-back.
///
/// Used under the view lock. Construction, destruction, `Update` and `Draw` belong to the render thread.
class StockMeshBuilder
{
public:
    /// Hand-overs are numbered from 1, so that a reader can wait for the one that was due when it asked.
    using HandOver = std::uint64_t;

    /// The state of the part that the stock is compared with.
    enum class PartState
    {
        None,
        Preparing,
        Ready,
    };

    /// `link` is null for a record without an engine, and otherwise outlives the builder.
    explicit StockMeshBuilder(EngineLink* link);
    ~StockMeshBuilder();

    // ---- For the stock record

    /// The field must stay as it is while this holds.
    bool HasExtractRequest() const { return m_pending.has_value(); }

    /// False while a slow display is still busy with the previous field.
    bool CanTakeField() const;

    /// `field` must outlive the builder.
    void HandOverField(const TADF& field, const CutPosition& position);

    /// The hand-over of turned stock, whose position the engine already has.
    void RequestEngineUpdate();

    /// Declares the present surface out of date until the next hand-over, or takes that back.
    void ExpectHandOver(bool expected) { m_due = m_handedOver + (expected ? 1 : 0); }

    HandOver DueHandOver() const { return m_due; }
    bool HasDelivered(HandOver handOver) const { return m_delivered >= std::min(handOver, m_due); }
    bool IsReady() const { return m_handedOver > 0; }
    bool IsBusy() const { return !HasDelivered(m_due); }

    // ---- Settings

    void SetListener(CallbackListener* listener) { m_listener = listener; }
    void SetMessageSink(MessageSink sink) { m_sink = std::move(sink); }
    void SetModelMatrix(const glm::mat4& model);
    void SetRemovalSettings(const StockRemovalSettings& settings);
    void SetEngineInUse(bool inUse);

    /// While the stock moves on screen, meshes are only cleaned; the full one is built when it comes to rest.
    void SetInteraction(bool interaction) { m_interaction = interaction; }

    /// Takes the colours of the current theme.
    void ApplyTheme();

    /// In millimetres.
    void SetCompareSettings(const StockCompareSettings& settings);
    void SetCompareVisibility(const glm::bvec3& belowInsideAbove);
    bool IsComparing() const { return m_compare.enabled; }
    void SetPartState(PartState state);

    /// The distance field of the part, or null while there is no complete one.
    void SetPartField(const PartField* field);

    /// Has the finished mesh built again, because something that the engine works from has changed.
    void RequestRebuild();

    /// Withdraws what the workers asked of the engine, which now has no toolpath to place their surfaces on. A host's
    /// refinement under way is started again.
    void WithdrawEngineRequests();

    // ---- The frame

    /// True when the surface or the mesh is new.
    bool Update();

    /// Whether the next `Update` has work to do, other than looking after a worker.
    bool NeedsUpdate() const { return m_pending || m_extracted; }

    /// `section` is the cross-section plane while it clips.
    void Draw(const Camera& camera, const std::optional<SectionPlane>& section);

    /// Whether the stock looks different since the last call.
    bool TakeChanged() { return std::exchange(m_changed, false); }

    /// The deviation in millimetres that the last `Draw` put under the cursor.
    std::optional<float> ValueUnderCursor() const { return m_valueUnderCursor; }

    // ---- Results. What they point to is valid until the same function is called again.

    /// What the surface of the grid encloses; 0 without one.
    double GetSurfaceVolume() const;

    /// Around the mesh that is shown, in the coordinates of the returned meshes; empty without one.
    Qrx::AABB GetMeshBounds() const;
    StockRenderingData GetRenderingData();
    StockMeshResult GetCurrentStockModel(const glm::vec3& offset);

    /// Nothing while a worker is about to deliver a better mesh.
    std::optional<SolidSource> GetSolidMesh() const;

    /// An `Update` answers once the due hand-over is delivered.
    void RequestDexels() { m_dexelRequest = m_due; }
    void ServeDexels(); ///< Render thread.
    bool HasDexelRequest() const { return m_dexelRequest.has_value(); }
    const DexelData& GetDexelData() const { return m_dexelData; }

    /// Withdraws the previous result. An `Update` starts the work once the due hand-over is delivered.
    void RequestRefinement();
    void AbortRefinement();
    /// The stock that was refined is gone: a run under way ends as one with nothing to refine, and the last result
    /// is withdrawn, so that no mesh of the old stock reaches the host.
    void ForgetRefinement();
    bool HasRefinementRequest() const { return m_refinementRequest.has_value(); }
    bool IsRefining() const { return m_refinementRequest || m_refiner; }
    RefinedMeshReading GetRefinedMeshReading() const;

private:
    /// A field on its way to being read back.
    struct Extraction
    {
        HandOver handOver = 0;
        FieldGrid grid;
        CutPosition position;
    };

    /// A worker and what it was started for.
    struct Run
    {
        std::unique_ptr<StockMeshWorker> worker;
        HandOver handOver = 0;
        std::uint64_t revision = 0;
        bool draft = false;
        bool engineHasPart = false;
        bool reportedProgress = false;
    };

    /// The finished mesh.
    struct Solid
    {
        std::unique_ptr<Mesh> mesh;
        HandOver handOver = 0;
        bool exact = false;
        bool draft = false;
        std::optional<float> deviationUnit; ///< Millimetres per unit of the vertices' values, when they have any.
    };

    /// What the host reads of a refinement is never changed, only replaced, so that readings can share it.
    struct Refinement
    {
        std::shared_ptr<const std::vector<SimTriangle>> triangles;
        std::unique_ptr<Mesh> unmeasured; ///< Waits for the part field.
        std::shared_ptr<const std::vector<float>> deviations;
    };

    bool ReadBack();
    bool Extract();

    bool UpdateStockModel();
    void StartStockModelWorker();
    Run TakeModeller();
    bool TakeOverStockModel();
    void AbortStockModelWorker();
    bool MeasureSolid();

    // The refinement's frame step: collect the run, start the next when it is due, and measure its mesh.
    void CollectRefinement();
    bool IsRefinementDue() const;
    /// False when the mesh worker has the engine: then the refinement waits, or takes over its run.
    bool StartRefinement();
    /// The refinement takes the mesh worker's run over when that works on the very model wanted.
    void HandModellerRunToRefinement();
    void TakeRefinementRequest();
    void FinishRefinement();
    void MeasureRefinement();
    void PublishDeviations(const Mesh& mesh, std::span<const float> vertexDeviations);

    void Invalidate();
    bool ShowsMeshesOnly() const;
    bool EngineServes() const;
    bool EngineIsTaken() const;
    Run Start(StockMeshJob job, bool useEngine) const;
    StockMeshProduct Collect(Run& run);
    void PushCompareSettings();

    EngineLink* const m_link;
    CallbackListener* m_listener = nullptr;
    MessageSink m_sink;
    StockRemovalSettings m_settings;
    StockCompareSettings m_compare;
    PartState m_partState = PartState::None;
    const PartField* m_partField = nullptr;
    bool m_engineInUse = false;
    bool m_interaction = false;

    // From the field to the surface.
    HandOver m_handedOver = 0;
    HandOver m_due = 1;
    HandOver m_delivered = 0;
    const TADF* m_field = nullptr;
    bool m_turned = false;
    CubeExtractor m_extractor;
    std::optional<Extraction> m_pending;
    std::optional<Extraction> m_extracted;
    Extraction m_cubes; ///< Of the records on the GPU.
    std::shared_ptr<const StockSurface> m_surface;

    // From the surface to the meshes. The revision counts the changes of what they are built from.
    std::uint64_t m_revision = 0;
    bool m_modelStale = false;
    ExactStockModel m_exactModel; ///< Of this revision: whichever worker comes second uses it.
    std::optional<Run> m_modeller;
    Solid m_solid;
    std::optional<HandOver> m_refinementRequest;
    std::optional<Run> m_refiner;
    Refinement m_refinement;

    // Drawing.
    StockPainter m_painter;
    StockStyle m_style;
    CubeDrawTimer m_timer;
    std::optional<float> m_valueUnderCursor;
    bool m_changed = false;

    // What the host's pointers refer to.
    std::shared_ptr<const StockSurface> m_returnedSurface;
    std::vector<SimTriangle> m_returnedTriangles;
    std::optional<HandOver> m_dexelRequest;
    DexelSegments m_dexels;
    DexelData m_dexelData;
};

/// Ends a refinement for which there is no stock.
void ReportNothingToRefine(CallbackListener* listener);

} // namespace Ostrel
