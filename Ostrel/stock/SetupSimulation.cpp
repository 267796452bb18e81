/*
 * Simulates one setup on two records of the stock: m_current follows the playback and the host's
 * own cuts, while m_final is cut for measured results. Tools and toolpath arrive separately and in
 * either order, and UpdateToolLinks joins them once both are there. The update methods then
 * advance the two records, the part's distance field, the surface and the export, and return
 * whether work is left. TakeFinishedCut passes their states to m_request, which decides whether a
 * requested cut is over. UpdateToolLinks, Recalculate and ResetStock go through OnStockRestored,
 * so that builder and request learn that the stock starts again.
 */
#include "Ostrel/stock/SetupSimulation.h"

#include "Ostrel/stock/BuildGPUModel.h"
#include "Ostrel/stock/Futures.h"
#include "Ostrel/stock/HostVectors.h"
#include "Ostrel/stock/StockMeshBuilder.h"
#include "Ostrel/toolpath/GPUToolpath.h"
#include "Ostrel/tools/GPUTool.h"
#include "Ostrel/tools/ToolAssembly.h"
#include "Ostrel/tools/ToolTable.h"

#include <glm/ext/matrix_relational.hpp>

#include <cfloat>

namespace Ostrel
{

using QRX_API::Toolpath::ElementKind;
using QRX_API::Toolpath::LinearElement;

SetupSimulation::SetupSimulation()
{
    // The final record is only measured, never shown.
    m_final.Builder().SetRemovalSettings({.refine = false, .gridSurfaceOnly = true});
    m_final.SetToolPartOptions(true, true);
    SetStockRemovalSettings({});
}

SetupSimulation::~SetupSimulation() = default;

void SetupSimulation::SetListener(CallbackListener* listener)
{
    // Only the current record and the surface builder get the listener here, not the final record.
    m_current.SetListener(listener);
    Builder().SetListener(listener);
}

void SetupSimulation::SetStop(const std::stop_token& stop)
{
    m_current.SetStop(stop);
    m_final.SetStop(stop);
}

void SetupSimulation::SetMessageSink(const MessageSink& sink)
{
    m_sink = sink;
    m_current.SetMessageSink(sink);
    Builder().SetMessageSink(sink);
}

void SetupSimulation::SetStockRemovalSettings(const StockRemovalSettings& settings)
{
    m_current.SetRemovalSettings(settings);
    Builder().SetRemovalSettings(settings);

    // A stopped spindle always cuts the final record, or a collision run could not report it.
    m_final.SetRemovalSettings({.applyRapidMoves = settings.applyRapidMoves});
}

// ---- Tools and toolpath

void SetupSimulation::SetTools(const ToolTable& tools)
{
    ToolTable::Records records = tools.GetToolRecords();
    m_current.SetTools(records.tools, false);
    m_final.SetTools(records.tools, true);
    m_toolIndices = std::move(records.indexById);
    m_toolsReceived = true;
    UpdateToolLinks();
}

void SetupSimulation::SetToolpath(const ToolpathData& toolpath, const RotaryTransform& rotary, const glm::vec3& offset)
{
    // The toolpath may come before the stock description; the default feature size then sets the
    // tolerance.
    const double chordTolerance = m_description ? m_description->featureSize : StockDescription::kDefaultFeatureSize;
    LinearElementBuild build = toolpath.BuildLinearElements(rotary, offset, m_placement, chordTolerance);
    // Has to be built before build.elements is moved away below.
    m_elements = ElementMap(toolpath, build);

    const auto uploaded = std::make_shared<Toolpath::GPUToolpath>(std::move(build.elements));
    m_final.SetToolpath(uploaded);
    m_current.SetToolpath(uploaded);
    m_current.SetOperationBoundaries(m_elements.OperationBoundaries(toolpath.operations));
    m_toolpathReceived = true;
    UpdateToolLinks();
}

void SetupSimulation::UpdateToolLinks()
{
    // Called after either input arrives, as a link needs the tool's index from one and the
    // toolpath element from the other. Once both are there, a change of either links both records
    // anew.
    if (!m_toolsReceived || !m_toolpathReceived)
        return;

    const std::vector<std::uint16_t> toolIndices = m_elements.BuildElementToolIndices(m_toolIndices);
    const std::vector<bool> turningBits = m_elements.BuildTurningBits();
    const std::vector<std::uint8_t> colorSlots = AssignToolColorSlots(m_elements.ToolSequence(m_toolIndices));
    for (StockSimulation* record : {&m_current, &m_final})
    {
        record->SetToolLinks(toolIndices, turningBits, colorSlots);
        if (!record->AreLinksValid())
            record->Recalculate(); // An empty toolpath has no links, and takes back the cuts of the one before.
    }
    OnStockRestored();
}

// ---- The cut

void SetupSimulation::OnStockRestored()
{
    // Withdrawn by UpdateCurrentRecord once the record has settled.
    Builder().ExpectHandOver(true);
    m_cutResultsChanged = true;
    m_request.StockRestored();
}

void SetupSimulation::RepeatCutRequest()
{
    m_request.Repeat(m_active && (NeedsTools() || NeedsToolpath()));
}

void SetupSimulation::CancelCut()
{
    m_current.CancelCut();
    m_request.Cancel();
}

void SetupSimulation::Recalculate()
{
    m_current.Recalculate();
    m_current.EndHostCutWaits();
    OnStockRestored();
    // Stands last, so that m_request hears of the restored stock before the new request.
    // ResetStock, in contrast, requests no cut.
    RequestCut();
}

void SetupSimulation::ResetStock(bool bothRecords)
{
    if (bothRecords)
    {
        m_current.Invalidate();
        m_final.Invalidate();
    }
    else
    {
        // The final record is left alone, and with it the results measured on it.
        m_current.Recalculate();
    }
    m_current.EndHostCutWaits();

    m_request.StockReset();
    OnStockRestored();
}

void SetupSimulation::SetPlaybackTime(const ToolpathData* toolpath, double distance)
{
    if (toolpath && m_current.AreLinksValid())
    {
        const ElementTarget target = m_elements.TargetAt(toolpath->FindMoveAtDistance(distance), distance);
        m_current.SetTarget(static_cast<std::int32_t>(target.element), target.fraction);
    }
    // Told also when there is no toolpath or the links are not valid, and the target stays where
    // it was.
    m_request.PositionTaken();
}

std::optional<double> SetupSimulation::ReachedDistance() const
{
    // No value means that there is no progress to show: either nothing is active or the target has
    // been reached.
    if (!m_active || m_current.GetProgressPercent() >= 100)
        return std::nullopt;
    return m_elements.DistanceAt(m_current.Position().element);
}

StockSimulation::HostCutTicket SetupSimulation::CutStock(CutRequest segments, const ToolAssembly& tool)
{
    GPUTool cutter;
    cutter.SetFromToolRecord(tool.Record(), ToolPart::Cutter);
    std::vector<LinearElement> elements;
    for (const CutSegment& segment : segments)
    {
        const glm::vec4 axis(ToVector(segment.toolAxis), 1.0f);
        // Each segment becomes two elements, a jump to its start and a move to its end with the
        // host's element code. Segments therefore need not join up: three of them give six
        // elements.
        elements.push_back({ToVector(segment.start), axis, static_cast<std::uint32_t>(ElementKind::Jump)});
        elements.push_back({ToVector(segment.end), axis, segment.elementCode});
    }
    // From here on UpdateCurrentRecord reports work left until UpdateHostCuts finds no cut under
    // way, none waiting and the record settled.
    m_request.HostCutQueued();
    return m_current.QueueHostCut(std::move(elements), std::move(cutter));
}

void SetupSimulation::UpdateHostCuts()
{
    // Each cut of the host's starts once the one before it is over, also while the record follows a playback, which
    // may not settle for as long as it plays: the host waits for its cut.
    if (m_current.HasHostCutUnderWay())
        return;
    if (m_current.StartNextHostCut())
    {
        if (!m_current.IsSettled())
            Builder().ExpectHandOver(true); // A host that reads the surface once its cut is over gets the cut one.
    }
    else if (m_current.IsSettled())
        m_request.HostCutsCut();
}

bool SetupSimulation::UpdateCurrentRecord(bool sample)
{
    if (!m_description)
        return false;

    UpdateHostCuts();
    // Read before Update, so that the call in which the record settles still counts as a change of
    // the results.
    m_cutResultsChanged |= !m_current.IsSettled();
    m_current.Update(sample);
    if (m_current.IsSettled())
        Builder().ExpectHandOver(false);
    return !m_current.IsSettled() || !m_request.HostCutsDone();
}

bool SetupSimulation::UpdateFinalRecord()
{
    if (!m_active)
        return false;
    m_final.UpdateFinal();
    return !m_final.IsSettled() || m_final.Builder().NeedsUpdate();
}

bool SetupSimulation::UpdateResults()
{
    // The order lets the builder know the state of the part field before it updates, and the
    // export see the updated builder.
    const bool partIsComing = UpdatePartDistanceField();
    Builder().Update();
    m_export.Update(Builder());
    return partIsComing || Builder().NeedsUpdate();
}

bool SetupSimulation::TakeFinishedCut()
{
    // A known initial volume is enough; the final record is waited for only while there is none.
    return m_request.Observe(
        {.active = m_active,
         .recordSettled = m_current.IsSettled(),
         .surfaceDelivered = !Builder().IsBusy(),
         .volumesMeasured = InitialVolume() || (m_final.IsSettled() && !m_final.Builder().NeedsUpdate())});
}

CutEventBundle SetupSimulation::GetFinalStockResult()
{
    m_final.RequestResult();
    const FinalElementResult result = m_final.GetFinalResult();

    CutEventBundle bundle{.done = result.done, .percent = result.percent, .events = {}};
    // Cuts and contacts refer to toolpath elements; the map turns both into events in the one
    // list.
    m_elements.ConvertCuts(result.cuts, bundle.events);
    m_elements.ConvertContacts(result.contacts, bundle.events);
    return bundle;
}

// ---- Placement

void SetupSimulation::SetBaseTransform(const glm::mat4& base)
{
    if (std::exchange(m_baseTransform, base) != base)
        UpdateModelTransform();
}

void SetupSimulation::ApplyMoveTransforms(const MotionTransforms& transforms)
{
    if (std::exchange(m_workpieceTransform, transforms.stock) != transforms.stock)
        UpdateModelTransform();
}

glm::mat4 SetupSimulation::StockTransform() const
{
    // The field already lies at the placement, and the toolpath's elements were moved to meet it there.
    return m_workpieceTransform ? *m_workpieceTransform * glm::mat4(glm::inverse(m_placement)) : glm::mat4(1.0f);
}

void SetupSimulation::UpdateModelTransform()
{
    // Surface and record get the same matrix, or they would be drawn apart.
    Builder().SetModelMatrix(DisplayTransform());
    QRX_API::SetModelTransform(m_current.Link()->Handle(), DisplayTransform());
}

// ---- Comparison and export

void SetupSimulation::SetCompareSettings(const StockCompareSettings& settings)
{
    // Has to be asked before the builder takes the new settings, after which IsComparing would
    // answer for those.
    if (Builder().IsComparing() && !settings.enabled && m_current.IsPartFieldStale())
        m_current.RestartPartField();
    Builder().SetCompareSettings(settings);
}

void SetupSimulation::SetTargetPart(IndexedMesh& mesh, const glm::mat4& transform)
{
    // A part that moves with the stock stays the same one, but for rounding.
    constexpr float kSamePlace = 1e-4f;
    // Takes the stock's own movement out. If stock S and part T are both moved by M, inverse(M *
    // S) * M * T is still inverse(S) * T, and nothing is prepared again.
    const glm::mat4 relative = glm::inverse(StockTransform()) * transform;
    const std::uint64_t id = mesh.Hash();
    if (id == m_targetPart.id && glm::all(glm::equal(relative, m_targetPart.transform, kSamePlace)))
        return;

    // What follows depends on the running preparation. With none, this part starts one; with one
    // for another mesh, this part replaces any that is queued; with one for the same mesh, the
    // queue is emptied. Parts A, B, A in quick succession thus end with A.
    m_targetPart = {id, relative, StockSimulation::Clock::now()};
    Builder().SetPartState(StockMeshBuilder::PartState::Preparing);
    // A preparation cannot be stopped, and waiting for it would stall the frame: the latest part follows it instead.
    if (!m_partPreparation.valid())
        PreparePart(mesh);
    else if (id != m_preparedPartId)
        m_nextPart = mesh;
    else
        m_nextPart.reset();
}

void SetupSimulation::PreparePart(IndexedMesh part)
{
    // Hashed before the part is moved into the task. Both callers come here only while
    // m_partPreparation is invalid, since assigning over a running std::async future would wait
    // for it.
    m_preparedPartId = part.Hash();
    m_partPreparation = std::async(std::launch::async, [part = std::move(part)]() mutable
                                   { return std::make_shared<const GPUModel>(BuildGPUModel(std::move(part))); });
}

bool SetupSimulation::UpdatePartDistanceField()
{
    if (IsReady(m_partPreparation))
    {
        std::shared_ptr<const GPUModel> model = m_partPreparation.get();
        if (m_nextPart)
        {
            // The finished model belongs to a part that has been replaced meanwhile, so it is
            // dropped.
            PreparePart(*std::exchange(m_nextPart, std::nullopt));
        }
        else
        {
            // The transform is the latest one, so a part that merely moved during the preparation
            // needs no second one.
            Builder().SetPartState(StockMeshBuilder::PartState::Ready);
            m_current.SetTargetPart(std::move(model), m_targetPart.transform, m_targetPart.startTime);
        }
    }

    // The builder hears of a stale field before it is replaced, however quickly that happens.
    const auto offerField = [this]
    { Builder().SetPartField(m_partPreparation.valid() ? nullptr : m_current.GetPartField()); };
    offerField();
    if (!m_active || !Builder().IsComparing() || !m_current.IsPartFieldStale() || !m_current.Field().valid)
        return false;

    // The work may take several calls; until it is complete, the return value asks for another
    // frame.
    const bool complete = m_current.ComputePartField();
    // Offered again so that the builder's Update, next in UpdateResults, sees the new state.
    offerField();
    return !complete;
}

bool SetupSimulation::ExportSolid(const std::filesystem::path& path, double scale)
{
    const double cellSize = m_definition.quality;
    // For an absolute cell size of 0.1 this is 2 * 0.1 * 0.1 = 0.02. Otherwise the quality is not
    // used as a length, and FLT_MAX leaves the tolerance practically unlimited.
    const double tolerance = m_definition.HasAbsoluteCellSize() ? 2.0 * cellSize * cellSize : FLT_MAX;
    return m_active && m_export.Start({path, scale, tolerance, m_sink}, Builder());
}

} // namespace Ostrel
