#pragma once

#include "Ostrel/Stock.h"
#include "Ostrel/host/AABB.h"
#include "Ostrel/host/MessageSink.h"
#include "Ostrel/stock/ElementResults.h"
#include "Ostrel/stock/StockReadings.h"
#include "Ostrel/stock/cut/ToolpathPosition.h"
#include "Ostrel/stock/field/StockSource.h"
#include "Ostrel/stock/field/TADF.h"
#include "Ostrel/toolpath/GPUToolpath.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

namespace Ostrel
{

class Camera;
class CallbackListener;
class CutJobs;
class EngineLink;
class GPUTool;
class PartField;
class StockFieldFactory;
class StockMeshBuilder;
class ToolpathCut;
struct PassUniforms;
struct ToolRecord;

/// One cut state of a setup's stock: a field on the GPU that follows a target position on the toolpath, and the
/// builder of its surface. A setup has two: the current record follows the playback and has an engine; the final
/// record is cut to the end, measures the volumes and tests the non-cutting tool parts.
///
/// It is used under the view's lock. Construction, destruction and whatever is marked "GL" need the render thread.
class StockSimulation
{
public:
    using Clock = std::chrono::steady_clock;

    /// Tells the host that queued a cut when it is over (CutJobs).
    using HostCutTicket = std::uint64_t;

    /// Any target element at or beyond the element count means the end of the toolpath.
    static constexpr std::int32_t kEndOfToolpath = std::numeric_limits<std::int32_t>::max();

    explicit StockSimulation(bool createEngine);
    ~StockSimulation();
    StockSimulation(const StockSimulation&) = delete;
    StockSimulation& operator=(const StockSimulation&) = delete;

    StockMeshBuilder& Builder() const { return *m_builder; }
    EngineLink* Link() const { return m_link.get(); } ///< Null without an engine.
    const TADF& Field() const { return m_field; }

    /// Where the progress of cuts and of the part field is reported.
    void SetMessageSink(MessageSink sink) { m_sink = std::move(sink); }
    void SetListener(CallbackListener* listener) { m_listener = listener; }
    /// Once requested, a cut under way ends at its next batch, unfinished.
    void SetStop(std::stop_token stop) { m_stop = std::move(stop); }

    // The job. New tools or a new toolpath are not cut until `SetToolLinks` follows, which starts from the initial
    // stock again; the target then has to be set anew.

    /// GL. With `allParts` the non-cutting parts are built too.
    void SetTools(const std::vector<ToolRecord>& tools, bool allParts);

    /// GL.
    void SetToolpath(std::shared_ptr<const Toolpath::GPUToolpath> toolpath);

    /// One tool index and one turning bit for each element, and one colour slot for each tool. Lists of other lengths
    /// are ignored.
    void SetToolLinks(const std::vector<std::uint16_t>& toolIndices, const std::vector<bool>& turningBits,
                      std::vector<std::uint8_t> colorSlots);

    bool AreLinksValid() const;

    /// The element at which each operation ends.
    void SetOperationBoundaries(std::vector<std::uint32_t> boundaries);

    /// Takes the switches for rapids, stopped spindles and colours. They hold from the next cut on.
    void SetRemovalSettings(const StockRemovalSettings& settings);

    /// Which kinds of element `GetCutElementLists` watches.
    void SetToolPartOptions(bool reportSpindleStoppedMoves, bool reportRapidMoves);

    /// True when the engine took a value that it did not have.
    bool SetRefinementIterations(std::uint32_t rounds);

    // The stock. A change recreates the field and puts the target at the start; an equal value changes nothing.

    /// From stock to toolpath coordinates. Set it before the grid and the source.
    void SetSetupTransform(const glm::mat4& transform);

    /// `stockBox` is in stock coordinates. The grid may cover only a part of it.
    void SetGrid(glm::uvec3 cellCounts, float cellSize, const glm::mat4& gridFromStock, const AABB& stockBox);

    void SetCylinderStock(glm::vec3 start, glm::vec3 end, float radius, float innerRadius, const glm::mat4& placement);
    void SetBoxStock(glm::vec3 min, glm::vec3 max, const glm::mat4& placement);
    void SetMeshStock(std::shared_ptr<const GPUModel> model, const glm::mat4& placement);

    /// The grid must be the one on which the dexels were made.
    void SetTriDexelStock(std::shared_ptr<const GPUTriDexel> dexels, const glm::mat4& placement);

    /// In toolpath coordinates.
    AABB GetGridBounds() const;

    // Cutting.

    /// The stock is to be cut by the moves before `element` and by `fraction` of the one that ends at it. A target
    /// behind the cut starts again from the initial stock. True when there is work to do, as there is with `force`.
    bool SetTarget(std::int32_t element, float fraction, bool force = false);

    /// Goes back to the initial stock, with the target at the start.
    void Recalculate();

    /// The same, and estimates the work of every element again.
    void Invalidate();

    /// Queues these moves to be cut too, one queued cut after the other, beside the cut towards the target. They stay
    /// cut until the stock is next recreated, and the toolpath stays as it is.
    HostCutTicket QueueHostCut(std::vector<QRX_API::Toolpath::LinearElement> elements, GPUTool cutter);

    /// The queued cut has been cut to its end, or dropped, or the stock was made anew under it.
    bool IsHostCutOver(HostCutTicket ticket) const;

    /// The queued cut was refused, and the stock is cut without it.
    bool IsHostCutRefused(HostCutTicket ticket) const;

    /// The stock is reset or replaced: nobody waits for the host's cuts queued so far, which are still cut on it.
    void EndHostCutWaits();

    /// Once the queued cut before it is over: the next one starts, also while the target moves on. False when none was
    /// queued.
    bool StartNextHostCut();

    /// A queued cut has started and is not over yet.
    bool HasHostCutUnderWay() const;

    /// Stops where the cut is, and drops the queued cuts; that field is still handed to the builder.
    void CancelCut();

    /// GL. One frame's work: creates the stock, cuts for some 25 ms, and hands the field to the builder when the
    /// target is reached, or at once with `forceHandOver`. True when something changed. Cheap when settled.
    bool Update(bool forceHandOver);

    /// No reset, cut or hand-over is pending: the builder has been given the stock at the target.
    bool IsSettled() const;

    /// Of the running cut; 100 when there is none.
    std::int32_t GetProgressPercent() const;

    /// How far the cutter has come.
    CutPosition Position() const;

    // The target part.

    /// `transform` takes the part into toolpath coordinates. `startTime` is when its preparation began.
    void SetTargetPart(std::shared_ptr<const GPUModel> model, const glm::mat4& transform, Clock::time_point startTime);

    /// The part's field has to be computed, because the part or the grid changed.
    bool IsPartFieldStale() const;

    /// GL. One frame's work on a stale part field; true when it is complete, or when there is no part.
    bool ComputePartField();

    /// Gives up a computation under way; the next `ComputePartField` begins anew.
    void RestartPartField();

    /// Null until it is complete, and again when it is stale.
    const PartField* GetPartField() const;

    // Results.

    /// GL. Only the watched kinds of element are listed.
    CutElementLists GetCutElementLists() const;

    const PartContacts& GetPartContacts() const { return m_contacts; }

    /// True, once, after the contacts changed.
    bool TakeResultsChanged();

    /// GL. The final record's frame step: `Update`, the builder's step and the volumes. True when something changed.
    bool UpdateFinal();

    /// From now on the record is kept cut to the end, with its non-cutting parts tested behind the cutter.
    void IncludeParts();

    /// Starts a collision run on the final record, whose tools and toolpath must have been handed over. It includes
    /// the parts. Does nothing while a request stands.
    void RequestResult();

    /// GL. All zero without a request. A result that is done ends the request; the final volume is known by then.
    FinalElementResult GetFinalResult();

    /// Of the final record: before the first cut, and at the end of a collision run. Unknown again after a change.
    std::optional<double> GetInitialVolume() const { return m_initialVolume; }
    std::optional<double> GetFinalVolume() const { return m_finalVolume; }

    /// The volume of the builder's surface; unknown while it has none or is busy.
    std::optional<double> ComputeMeshVolume() const;

    // The Lucidra comparison, which only a record with an engine makes.

    /// GL. Lets the engine draw its overlays and, while its continuous comparison has maps for this camera, the stock
    /// as they show it. True when it drew the stock; never while a section clips the stock.
    bool RenderLucidraView(const Camera& camera, bool clipping);

    /// Whether the last frame showed the stock as the Lucidra maps, rather than as its mesh.
    bool LucidraDrawn() const { return m_lucidra.drawn; }

    /// Starts a comparison for the camera of the parameters on a thread of its own, once the previous one has
    /// finished. Nothing without an engine.
    void CalculateLucidra(const LucidraParameters& parameters, std::uint32_t value);

    /// True, once, after a comparison has stored its maps.
    bool TakeLucidraReady() { return m_lucidra.ready.exchange(false); }

    /// Copies of the maps of the last comparison, which the host frees; all zero before the first.
    LucidraResult GetLucidraResult() const { return CopyLucidraResult(GetLucidraReading()); }

    /// The maps of the last comparison as they stand, which stay as they are whatever comes next.
    LucidraReading GetLucidraReading() const;

    /// Whether a comparison is still under way, which the next one waits for.
    bool IsLucidraRunning() const { return m_lucidra.running; }

    /// The deviation in the engine's continuous comparison at a pixel counted from the top left of the view.
    std::optional<float> LucidraValueAt(std::uint32_t x, std::uint32_t y) const;

private:
    /// The grid as the setup gives it.
    struct StockLattice
    {
        glm::uvec3 pointCounts{0};
        float cellSize = 0.0f;
        glm::mat4 gridFromStock{1.0f};
        AABB stockBounds; ///< In grid coordinates.

        bool operator==(const StockLattice&) const = default;
    };

    void SetSource(StockSource source);
    void SendSourceToEngine() const;
    void SendColorsToEngine() const;
    void SendElementTypesToEngine() const;
    void OnGridChanged();
    PassUniforms MakePassUniforms() const;
    FieldGrid WantedGrid() const;

    /// The job of the toolpath, without the host's cuts.
    ToolpathCut& ToolpathJob() const;

    bool Step(bool forceHandOver, bool mayCut);
    bool IsEngineDriven() const;
    bool NeedsReset() const;
    void ResetStock();
    void AdvanceCut();
    void UpdatePartContacts();
    bool ReportProgress();
    bool HandOver();
    void MeasureVolumes();
    void ReportPartProgress(std::int32_t percent) const;

    // The stock and its grid.
    StockSource m_source;
    glm::mat4 m_setupTransform{1.0f};
    StockLattice m_lattice;
    std::unique_ptr<StockFieldFactory> m_factory;
    TADF m_field;

    // The cut.
    std::unique_ptr<CutJobs> m_cut;
    ToolpathPosition m_target;
    StockRemovalSettings m_settings;
    bool m_reportRapidMoves = false;
    bool m_reportSpindleStoppedMoves = false;
    bool m_includeParts = false;

    bool m_resetRequested = false;
    bool m_running = false;
    bool m_handOverPending = false;
    bool m_engineDriven = false; ///< As of the last reset: the engine turns the stock, and there is no field.

    // Progress.
    MessageSink m_sink;
    CallbackListener* m_listener = nullptr;
    std::stop_token m_stop;
    Clock::time_point m_cutStartTime;
    std::uint32_t m_cutStartElement = 0;
    bool m_reportAtEnd = true;

    // The target part.
    std::shared_ptr<const GPUModel> m_part;
    glm::mat4 m_partTransform{1.0f};
    std::unique_ptr<PartField> m_partField;
    bool m_partFieldStale = false;
    std::uint32_t m_partFieldSteps = 0;
    Clock::time_point m_partStartTime;

    // Results.
    PartContacts m_contacts;
    bool m_resultsChanged = false;
    bool m_resultRequested = false;
    std::optional<double> m_initialVolume;
    std::optional<double> m_finalVolume;

    /// The maps of the last comparison and the thread that makes the next. The host's notification leaves from the
    /// frame, not from that thread: the host may call the view from it, and the thread must be joined under the view's
    /// lock.
    struct LucidraRun
    {
        mutable std::mutex mutex;
        std::shared_ptr<const QRX_API::LucidraMaps> maps;
        std::uint32_t value = 0;
        std::atomic<bool> ready = false;
        std::atomic<bool> running = false; ///< From the start of the collector until it has stored its maps.
        std::thread collector;
        bool drawn = false;
    };
    void FinishLucidraRun();

    LucidraRun m_lucidra;

    // The builder reads the field and the link, so it goes first.
    std::unique_ptr<EngineLink> m_link;
    std::unique_ptr<StockMeshBuilder> m_builder;
};

} // namespace Ostrel
