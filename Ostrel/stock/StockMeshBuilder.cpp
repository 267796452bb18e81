/*
 * Turns the stock that is handed over into something to draw and to export, in steps spread over
 * calls of Update. A field is first extracted as cubes, which the next Update reads back as
 * m_surface; from that, background workers build the drawn mesh (m_modeller, then m_solid) and the
 * one the host asks for (m_refiner, then m_refinement). Turned stock has no field, and its mesh
 * comes from the engine. Hand-over numbers tell which stock a result belongs to, and m_revision
 * whether a worker's exact model still applies. A setting that affects the mesh marks it stale and
 * aborts the worker, and Update starts another.
 */
#include "Ostrel/stock/StockMeshBuilder.h"

#include "Ostrel/host/ColorTheme.h"
#include "Ostrel/host/ErrorList.h"
#include "Ostrel/stock/HostVectors.h"
#include "Ostrel/stock/field/PartField.h"
#include "Quarrix/Source/gl/VertexBuffer.h"

#include <glad/gl.h>

namespace Ostrel
{
namespace
{

constexpr int kDonePercent = 100;
constexpr std::uint32_t kGridRecordFormat = 2;

/// Keeps the position within a band of no width finite.
constexpr double kMinBandWidth = 1e-9;

/// Gives each vertex of a half-edge mesh its distance from the part, in cells.
void WriteDeviations(Mesh& mesh, const PartField& part)
{
    // The distances are written straight into the vertex buffer, so the mesh has to be uploaded
    // first.
    mesh.Upload();
    if (const Qrx::VertexBuffer* vertices = mesh.GetVertexBuffer())
        part.WriteSignedDistances(vertices->Name(), static_cast<std::uint32_t>(mesh.indexedMesh.positions.size()),
                                  sizeof(ScalarVertex));
}

std::vector<float> ReadDeviations(const Mesh& mesh, float cellSize)
{
    std::vector<ScalarVertex> vertices(mesh.indexedMesh.positions.size());
    if (const Qrx::VertexBuffer* buffer = mesh.GetVertexBuffer())
        buffer->Read(0, vertices.size() * sizeof(ScalarVertex), vertices.data());

    std::vector<float> deviations;
    for (const ScalarVertex& vertex : vertices)
        deviations.push_back(vertex.scalar * cellSize);
    return deviations;
}

StockMeshResult ResultOf(const std::vector<SimTriangle>& triangles)
{
    // data() of an empty vector need not be null, so an empty result gets its null pointer
    // explicitly.
    return {triangles.empty() ? nullptr : triangles.data(), static_cast<std::uint32_t>(triangles.size()), nullptr};
}

} // namespace

StockMeshBuilder::StockMeshBuilder(EngineLink* link) : m_link(link)
{
    ApplyTheme();
}

StockMeshBuilder::~StockMeshBuilder() = default;

// ---- Hand-over

bool StockMeshBuilder::ShowsMeshesOnly() const
{
    // At rest one slow picture of the right stock is better than a quick one of the last.
    return m_interaction && m_timer.CubesAreSlow() && !m_settings.gridSurfaceOnly;
}

bool StockMeshBuilder::CanTakeField() const
{
    // If every new field replaced the one under way, no mesh would ever be finished.
    return !m_pending && !(ShowsMeshesOnly() && (m_extracted || (m_modeller && m_modeller->draft)));
}

// Replaces an extraction that is still queued. Only the address of the field is kept and later
// calls of Update read through it, so the field has to stay alive until the next hand-over or
// engine update. The former surface stays in use until the new cubes are read back.
void StockMeshBuilder::HandOverField(const TADF& field, const CutPosition& position)
{
    m_due = ++m_handedOver;
    m_field = &field;
    m_turned = false;
    m_pending = Extraction{m_handedOver, field, position};
    m_extractor.Restart();
}

// Switches to turned stock, which has neither field nor cubes, so queued and unread extractions
// are dropped. m_solid is kept, and the last mesh stays on screen until the engine's model
// arrives. A running worker is not aborted here: its mesh is still taken over, and the stale flag
// then starts the next run.
void StockMeshBuilder::RequestEngineUpdate()
{
    m_due = ++m_handedOver;
    m_turned = true;
    m_field = nullptr;
    m_pending.reset();
    m_extracted.reset();
    m_surface.reset();
    m_extractor.ReleaseRecords();
    m_painter.ReleaseCubes();
    m_timer = {};
    Invalidate();
}

// The new revision stops Collect from keeping an exact model that an older run brings back later.
// A running worker goes on; callers that want it gone abort it as well.
void StockMeshBuilder::Invalidate()
{
    ++m_revision;
    m_exactModel.reset();
    m_modelStale = true;
}

// ---- Settings

void StockMeshBuilder::SetModelMatrix(const glm::mat4& model)
{
    m_changed |= std::exchange(m_style.model, model) != model;
}

void StockMeshBuilder::SetRemovalSettings(const StockRemovalSettings& settings)
{
    if (std::exchange(m_settings, settings) != settings)
        RequestRebuild();
}

void StockMeshBuilder::SetEngineInUse(bool inUse)
{
    if (std::exchange(m_engineInUse, inUse) != inUse)
        RequestRebuild();
}

void StockMeshBuilder::ApplyTheme()
{
    const ColorTheme theme = CurrentTheme();
    const StockStyle before = m_style;
    m_style.colors = theme.stockColors;
    m_style.minColor = theme.compareMin;
    m_style.goodColor = theme.compareGood;
    m_style.maxColor = theme.compareMax;
    m_style.oneColor = theme.highlight; // A stock in one colour is the highlighted stock.
    if (m_style == before)
        return;

    PushCompareSettings();
    // Of the theme, workers are given the stock colours alone, so a change of the others needs no
    // new mesh.
    if (m_style.colors != before.colors)
    {
        if (m_link)
            m_link->SetColorTable(m_style.colors);
        RequestRebuild();
    }
}

void StockMeshBuilder::SetCompareSettings(const StockCompareSettings& settings)
{
    const StockCompareSettings before = std::exchange(m_compare, settings);
    if (settings == before)
        return;

    m_style.tolerance = settings.tolerance;
    m_style.offset = settings.offset;
    PushCompareSettings();
    // Workers learn only whether comparison is on. Tolerance and offset are applied to the
    // finished distances, so changing them needs no new mesh.
    if (settings.enabled != before.enabled)
        RequestRebuild();
}

void StockMeshBuilder::SetCompareVisibility(const glm::bvec3& belowInsideAbove)
{
    if (std::exchange(m_style.classesShown, belowInsideAbove) != belowInsideAbove)
        PushCompareSettings();
}

void StockMeshBuilder::PushCompareSettings()
{
    m_changed = true;
    if (!m_link)
        return;
    QRX_API::SetCompareSettings(m_link->Handle(), {.active = m_compare.enabled,
                                                   .showBelow = m_style.classesShown.x,
                                                   .showInside = m_style.classesShown.y,
                                                   .showAbove = m_style.classesShown.z,
                                                   .offset = m_compare.offset,
                                                   .tolerance = m_compare.tolerance,
                                                   .goodColor = m_style.goodColor,
                                                   .minColor = m_style.minColor,
                                                   .maxColor = m_style.maxColor});
}

// Runs started before the part was ready are marked as having none, so its arrival calls for a new
// run. Leaving the ready state rebuilds nothing.
void StockMeshBuilder::SetPartState(PartState state)
{
    if (std::exchange(m_partState, state) != state && state == PartState::Ready && m_compare.enabled)
        RequestRebuild();
}

// Forgetting the unit makes MeasureSolid measure the drawn mesh again, against the new field. An
// exact mesh keeps its distances, which came with the engine's model.
void StockMeshBuilder::SetPartField(const PartField* field)
{
    if (std::exchange(m_partField, field) != field && !m_solid.exact && m_solid.deviationUnit)
    {
        m_solid.deviationUnit.reset();
        m_changed = true;
    }
}

void StockMeshBuilder::RequestRebuild()
{
    if (!m_surface && !m_turned)
        return;
    Invalidate();
    AbortStockModelWorker();
}

void StockMeshBuilder::WithdrawEngineRequests()
{
    // Also a worker for turned stock that a field has overtaken, which no surface would abort yet.
    Invalidate();
    AbortStockModelWorker();

    // A run that the host has aborted stays aborted.
    StockMeshWorker* const worker = m_refiner ? m_refiner->worker.get() : nullptr;
    // The aborted run ends without a word to the listener. The request entered again here starts
    // another run once the newest hand-over is delivered.
    if (worker && worker->Job().engine && !worker->IsDone() && !worker->IsAborted())
    {
        worker->Abort();
        m_refinementRequest = m_due;
    }
}

// ---- The frame

bool StockMeshBuilder::Update()
{
    // Comes before Extract, so that cubes extracted in one call are read in the next and not
    // overwritten unread by a newer extraction.
    bool changed = ReadBack();
    ServeDexels();
    changed |= Extract();
    changed |= UpdateStockModel();
    CollectRefinement();
    // StartRefinement fails only when the engine is taken. There is no refiner at this point, so
    // the holder is m_modeller, which HandModellerRunToRefinement can therefore dereference.
    if (IsRefinementDue() && !StartRefinement())
        HandModellerRunToRefinement();
    MeasureRefinement();
    changed |= MeasureSolid();
    m_changed |= changed;
    return changed;
}

bool StockMeshBuilder::Extract()
{
    // If ExtractCubes returns false, the extraction stays queued and the next Update tries again.
    if (!m_pending || !m_extractor.ExtractCubes(*m_field, m_settings.initialBlockDistinct))
        return false;

    m_cubes = *m_pending;
    m_extracted = std::exchange(m_pending, std::nullopt);
    if (!m_settings.gridSurfaceOnly)
        m_timer.NoteGrid(m_cubes.grid.PointCount());

    // The last mesh then stays until the next one is ready.
    if (ShowsMeshesOnly() && m_solid.mesh)
        return false;
    // Without a mesh, Draw shows the new cubes.
    m_solid = {};
    return true;
}

bool StockMeshBuilder::ReadBack()
{
    if (!m_extracted)
        return false;

    const Extraction extraction = *std::exchange(m_extracted, std::nullopt);
    m_surface = std::make_shared<StockSurface>(extraction.grid, extraction.position, m_extractor.ReadBack());
    m_delivered = extraction.handOver;
    if (ShowsMeshesOnly() && m_solid.mesh)
    {
        m_extractor.ReleaseRecords();
        m_painter.ReleaseCubes();
    }

    Invalidate();
    // A draft in motion may finish although its surface is outdated. Aborting it at each new
    // surface would leave the old mesh on screen for the whole motion.
    if (m_modeller && !(m_modeller->draft && ShowsMeshesOnly()))
        AbortStockModelWorker();

    // The picture changed when the cubes were extracted, unless nothing is left to build a mesh from.
    const bool vanished = m_surface->cubeWords.empty() && m_solid.mesh;
    if (vanished)
        m_solid = {};
    return vanished;
}

void StockMeshBuilder::ServeDexels()
{
    if (!m_dexelRequest || !HasDelivered(*m_dexelRequest))
        return;

    // Cleared before the checks below, so that turned or invalid stock is answered with empty data
    // and the request does not stay open.
    m_dexelRequest.reset();
    m_dexelData = {};
    if (!m_field || !m_field->valid)
        return;

    // m_dexelData points into m_dexels, so its pointers hold until the next request is served.
    m_dexels = m_extractor.BuildDexelSegments(*m_field);
    m_dexelData.offsetCount = static_cast<std::uint32_t>(m_dexels.offsets.size());
    m_dexelData.offsets = m_dexels.offsets.data();
    m_dexelData.segmentCount = static_cast<std::uint32_t>(m_dexels.segments.size());
    m_dexelData.segments = m_dexels.segments.data();
    Store(m_dexelData.pointCounts, m_field->pointCounts);
    m_dexelData.cellSize = m_field->cellSize;
    m_dexelData.format = kGridRecordFormat;
    Store(m_dexelData.gridFromWorld, m_field->creationGridFromWorld);
}

// ---- What both workers share

bool StockMeshBuilder::EngineServes() const
{
    // Turned stock needs only a link. Other stock also needs the engine to be switched on and a
    // surface that was not cut by the host.
    return m_link && (m_turned || (m_engineInUse && m_surface && !m_surface->position.hostCut));
}

bool StockMeshBuilder::EngineIsTaken() const
{
    // The engine has one set of inputs, so the workers take turns.
    const auto usesEngine = [](const std::optional<Run>& run) { return run && run->worker->Job().engine; };
    // An aborted run counts too, until its worker is done and the run is collected.
    return usesEngine(m_modeller) || usesEngine(m_refiner);
}

// Notes the numbers that the worker starts from, since hand-over, revision and part state can all
// move on while it runs. Passing m_exactModel gives one worker the model that the other has
// already fetched.
StockMeshBuilder::Run StockMeshBuilder::Start(StockMeshJob job, bool useEngine) const
{
    job.surface = m_surface;
    job.engine = useEngine ? m_link : nullptr;
    job.exactModel = m_exactModel;
    job.colors = m_style.colors;
    job.compare = m_compare.enabled;
    return {.worker = std::make_unique<StockMeshWorker>(std::move(job)),
            .handOver = m_turned ? m_handedOver : m_delivered,
            .revision = m_revision,
            .engineHasPart = m_compare.enabled && m_partState == PartState::Ready};
}

// Called for aborted runs as well: an exact model of the current revision is kept even if the mesh
// that came with it is dropped.
StockMeshProduct StockMeshBuilder::Collect(Run& run)
{
    StockMeshProduct product = run.worker->TakeProduct();
    if (product.exactModel && run.revision == m_revision)
        m_exactModel = product.exactModel;
    return product;
}

// ---- The mesh that is drawn

bool StockMeshBuilder::UpdateStockModel()
{
    bool changed = false;
    if (m_modeller)
    {
        // Asked before the progress is taken, so that whatever the worker reported up to its end
        // is not lost with the run.
        const bool done = m_modeller->worker->IsDone();
        for (const int percent : m_modeller->worker->TakeProgress())
        {
            m_modeller->reportedProgress = !m_turned;
            if (m_modeller->reportedProgress)
                ReportTask(m_sink, TaskKind::StockMeshProgress, percent);
        }
        changed = done && TakeOverStockModel();
    }

    if (m_solid.draft && !m_interaction && !m_modeller)
        m_modelStale = true;
    if (m_modelStale && !m_modeller)
        StartStockModelWorker();
    return changed;
}

// The first return clears the flags, as there is nothing to build from. The second leaves
// m_modelStale set, so the next Update tries again.
void StockMeshBuilder::StartStockModelWorker()
{
    if (!m_turned && (m_settings.gridSurfaceOnly || !m_surface || m_surface->cubeWords.empty()))
    {
        m_modelStale = m_solid.draft = false;
        return;
    }

    // In motion the cubes are shown if they are quick enough, and at rest a newer surface is waited for.
    const bool waits = m_interaction ? !ShowsMeshesOnly() : IsBusy();
    const bool draft = m_interaction && !m_turned;
    const bool uncut = !m_turned && m_surface->position.uncutPrimitive;
    const bool useEngine = EngineServes() && !draft && !uncut;
    if ((waits && !m_turned) || (useEngine && EngineIsTaken()))
        return;

    StockMeshJob job;
    job.fullPipeline = m_settings.refine && !draft && !uncut;
    job.simplify = m_settings.simplify;
    job.singleThreaded = draft;
    m_modeller = Start(std::move(job), useEngine);
    // An uncut primitive needs neither engine nor refinement, so its mesh is final even when it is
    // built in motion.
    m_modeller->draft = draft && !uncut;
    m_modelStale = false;
}

// A run leaves m_modeller only through here, whether its mesh is drawn or it goes to the
// refinement, so a progress display that was started is also closed.
StockMeshBuilder::Run StockMeshBuilder::TakeModeller()
{
    if (m_modeller->reportedProgress)
        ReportTask(m_sink, TaskKind::StockMeshProgress, kDonePercent);
    return *std::exchange(m_modeller, std::nullopt);
}

bool StockMeshBuilder::TakeOverStockModel()
{
    Run run = TakeModeller();
    StockMeshProduct product = Collect(run);

    // A mesh of an older hand-over must not cover cubes that already show a newer one. When only
    // meshes are shown it is taken anyway, as the newest picture there is.
    const bool cubesAreNewer = !m_turned && run.handOver < m_cubes.handOver && !ShowsMeshesOnly();
    if (run.worker->IsAborted() || cubesAreNewer)
        return false;
    // ReadBack does not run for turned stock, so the run itself marks the delivery. The maximum
    // keeps a later delivery from being undone.
    if (!run.worker->Job().surface)
        m_delivered = std::max(m_delivered, run.handOver);

    m_solid = {std::move(product.mesh), run.handOver, product.exactModel != nullptr, run.draft, std::nullopt};
    // The engine's distances are used as they are, while those that MeasureSolid writes are in
    // cells.
    if (m_solid.exact && run.engineHasPart)
        m_solid.deviationUnit = 1.0f;
    return true;
}

void StockMeshBuilder::AbortStockModelWorker()
{
    if (m_modeller)
        m_modeller->worker->Abort();
}

bool StockMeshBuilder::MeasureSolid()
{
    // A unit that is set marks the mesh as measured, so the work is done once for each mesh and
    // part field.
    if (!m_compare.enabled || !m_partField || !m_solid.mesh || m_solid.exact || m_solid.deviationUnit)
        return false;
    WriteDeviations(*m_solid.mesh, *m_partField);
    m_solid.deviationUnit = m_partField->Grid().cellSize;
    return true;
}

// ---- The mesh that the host asks for

void StockMeshBuilder::RequestRefinement()
{
    m_refinementRequest = m_due;
}

// Ends a request or a run silently, since FinishRefinement drops an aborted run without telling
// the listener.
void StockMeshBuilder::AbortRefinement()
{
    m_refinementRequest.reset();
    if (m_refiner)
        m_refiner->worker->Abort();
}

void StockMeshBuilder::ForgetRefinement()
{
    // A run that was aborted before has had its end already.
    const bool running = m_refinementRequest || (m_refiner && !m_refiner->worker->IsAborted());
    AbortRefinement();
    m_refinement = {};
    if (running)
        ReportNothingToRefine(m_listener);
}

void StockMeshBuilder::CollectRefinement()
{
    if (!m_refiner)
        return;
    const bool done = m_refiner->worker->IsDone();
    for (const int percent : m_refiner->worker->TakeProgress())
        NotifyListener(m_listener, ListenerCode::StockMeshProgress, percent);
    if (done)
        FinishRefinement();
}

bool StockMeshBuilder::IsRefinementDue() const
{
    const bool partIsComing = m_compare.enabled && m_partState == PartState::Preparing;
    return m_refinementRequest && !m_refiner && HasDelivered(*m_refinementRequest) && !partIsComing;
}

bool StockMeshBuilder::StartRefinement()
{
    if (!m_turned && (!m_surface || m_surface->cubeWords.empty()))
    {
        ReportNothingToRefine(m_listener);
    }
    else if (!EngineServes() || !EngineIsTaken())
    {
        StockMeshJob job;
        // Every step is switched on, whatever the settings for the drawn mesh say.
        job.fullPipeline = job.simplify = job.hostTriangles = true;
        m_refiner = Start(std::move(job), EngineServes());
    }
    else
    {
        return false;
    }
    TakeRefinementRequest();
    return true;
}

// If the revision has moved on, the request stays open and the next Update tries again.
void StockMeshBuilder::HandModellerRunToRefinement()
{
    // The engine is at this very model already. The drawn mesh will be made from the same answer.
    if (m_modeller->revision != m_revision)
        return;
    m_refiner = TakeModeller();
    m_modelStale = true;
    TakeRefinementRequest();
}

void StockMeshBuilder::TakeRefinementRequest()
{
    m_refinementRequest.reset();
    m_refinement = {};
}

void StockMeshBuilder::FinishRefinement()
{
    Run run = *std::exchange(m_refiner, std::nullopt);
    StockMeshProduct product = Collect(run);
    if (run.worker->IsAborted())
        return;
    if (!product.mesh)
        return ReportNothingToRefine(m_listener);

    std::vector<SimTriangle> triangles = std::move(product.hostTriangles);
    // A run taken over from the modeller was not asked for host triangles, so they are made from
    // its mesh.
    if (triangles.empty())
        product.mesh->GetSimTriangles(triangles, glm::vec3(0.0f), glm::mat4(1.0f));
    m_refinement.triangles = std::make_shared<const std::vector<SimTriangle>>(std::move(triangles));
    NotifyListener(m_listener, ListenerCode::StockMeshProgress, kDonePercent);
    NotifyListener(m_listener, ListenerCode::StockMeshFinished, kDonePercent);

    // An exact model built with the part brings its distances in w. A mesh without an exact model
    // waits in unmeasured until MeasureRefinement has a part field.
    if (product.exactModel && run.engineHasPart)
    {
        std::vector<float> deviations;
        for (const QRX_API::StockModel::Vertex& vertex : product.exactModel->vertices)
            deviations.push_back(vertex.w);
        PublishDeviations(*product.mesh, deviations);
    }
    else if (!product.exactModel && run.worker->Job().compare)
    {
        m_refinement.unmeasured = std::move(product.mesh);
    }
}

void StockMeshBuilder::MeasureRefinement()
{
    if (!m_refinement.unmeasured || !m_partField)
        return;
    const std::unique_ptr<Mesh> mesh = std::move(m_refinement.unmeasured);
    WriteDeviations(*mesh, *m_partField);
    PublishDeviations(*mesh, ReadDeviations(*mesh, m_partField->Grid().cellSize));
}

// Spreads the distances of the vertices over the triangle corners: indices 0 1 2 2 1 3 with
// distances a b c d give a b c c b d. Hand relies on three values per triangle.
void StockMeshBuilder::PublishDeviations(const Mesh& mesh, std::span<const float> vertexDeviations)
{
    std::vector<float> deviations;
    deviations.reserve(mesh.indexedMesh.indices.size());
    for (const std::uint32_t vertex : mesh.indexedMesh.indices)
        deviations.push_back(vertexDeviations[vertex]);
    m_refinement.deviations = std::make_shared<const std::vector<float>>(std::move(deviations));
    NotifyListener(m_listener, ListenerCode::CompareValuesReady, kDonePercent);
}

RefinedMeshReading StockMeshBuilder::GetRefinedMeshReading() const
{
    return {.refining = IsRefining(),
            .triangles = m_refinement.triangles,
            .deviations = m_refinement.deviations,
            .compare = m_compare};
}

// The result points into members, so it holds until the next call. The offset is added to a copy,
// which leaves the shared triangles unchanged. Values go out once for each set of distances; a
// later call with the same set returns the triangles alone.
StockMeshResult RefinedMeshHandOut::Hand(const RefinedMeshReading& reading, const glm::vec3& offset)
{
    if (reading.refining || !reading.triangles)
        return {};

    const std::lock_guard lock(m_mutex);
    m_triangles = *reading.triangles;
    for (SimTriangle& triangle : m_triangles)
        for (auto& corner : triangle.corners)
            Store(corner, ToVector(corner) + offset);

    StockMeshResult result = ResultOf(m_triangles);
    const bool fresh = reading.deviations && reading.deviations != m_handedDeviations;
    if (!fresh)
        return result;
    m_handedDeviations = reading.deviations;
    const std::vector<float>& deviations = *reading.deviations;
    const StockCompareSettings& compare = reading.compare;
    // Values belong to corners by their order alone, so they are left out when the counts
    // disagree.
    if (compare.enabled && result.count > 0 && deviations.size() == 3 * std::size_t{result.count})
    {
        // Maps the tolerance band to the range 0 to 1. An offset of 0.1 and a tolerance of 0.05
        // give low 0.05 and width 0.1, so a deviation of 0.125 becomes 0.75. Deviations outside
        // the band give values below 0 or above 1.
        const double low = double{compare.offset} - compare.tolerance;
        const double width = std::max(2.0 * compare.tolerance, kMinBandWidth);
        m_values.clear();
        for (const float deviation : deviations)
            m_values.push_back((deviation - low) / width);
        result.values = m_values.data();
    }
    return result;
}

// ---- The surface for the host

double StockMeshBuilder::GetSurfaceVolume() const
{
    return m_surface ? m_surface->VolumeInWorld() : 0.0;
}

Qrx::AABB StockMeshBuilder::GetMeshBounds() const
{
    if (m_solid.mesh && !m_solid.mesh->indexedMesh.positions.empty())
        return BoundsOf(m_solid.mesh->indexedMesh.positions);
    return m_surface ? BoundsOf(m_surface->DecodeInWorld().positions) : Qrx::AABB();
}

StockRenderingData StockMeshBuilder::GetRenderingData()
{
    // Keeps the surface whose words the result points to alive until the next call, even if a new
    // one replaces m_surface.
    m_returnedSurface = m_surface;
    StockRenderingData data;
    if (!m_surface)
        return data;

    data.cubeWords = m_surface->cubeWords.data();
    data.wordCount = static_cast<std::uint32_t>(m_surface->cubeWords.size());
    Store(data.cellCounts, m_surface->grid.CellCounts());
    data.format = kGridRecordFormat;
    Store(data.gridFromWorld, glm::transpose(m_surface->grid.creationGridFromWorld));
    return data;
}

// The surface goes before the mesh, so a stock with a field is returned as its cubes even when a
// mesh exists. The mesh serves turned stock, which has no surface. The triangles hold until the
// next call.
StockMeshResult StockMeshBuilder::GetCurrentStockModel(const glm::vec3& offset)
{
    m_returnedTriangles.clear();
    if (m_surface)
    {
        const CubeTriangles triangles = m_surface->DecodeInWorld();
        m_returnedTriangles = FillSimTriangles(offset, triangles.positions, triangles.colors);
    }
    else if (m_solid.mesh)
    {
        m_solid.mesh->GetSimTriangles(m_returnedTriangles, offset, glm::mat4(1.0f));
    }
    return ResultOf(m_returnedTriangles);
}

// No value means that the final mesh is still to come and worth waiting for. In motion nothing is
// waited for, and the surface stands in. Except for turned stock, a mesh is used only if it was
// built from the hand-over delivered last.
std::optional<SolidSource> StockMeshBuilder::GetSolidMesh() const
{
    const bool wantsMesh = m_turned || ((m_engineInUse || m_settings.refine) && !m_settings.gridSurfaceOnly);
    const bool meshIsFinal = !m_modelStale && !m_modeller && !m_solid.draft;
    if (wantsMesh && !meshIsFinal && !m_interaction)
        return std::nullopt;

    if (m_solid.mesh && (m_turned || (wantsMesh && meshIsFinal && m_solid.handOver == m_delivered)))
        return SolidSource{m_solid.mesh->indexedMesh, nullptr, m_solid.mesh->transformScale};
    return SolidSource{{}, m_surface, m_surface ? m_surface->grid.cellSize : 0.0f};
}

// ---- Drawing

void StockMeshBuilder::Draw(const Camera& camera, const std::optional<SectionPlane>& section)
{
    m_valueUnderCursor.reset();
    const bool hasCubes = m_extractor.HasRecords() && m_extractor.WordCount() > 0;
    if (hasCubes && m_timer.IsMeasuring())
    {
        // What is timed is the draw of a still stock; the cubes are welded once for each extraction.
        m_painter.PrepareCubes(m_extractor, m_cubes.grid);
        // OpenGL may return while commands are still queued, so earlier work is finished before
        // the clock starts, and the draw itself before it stops.
        glFinish();
        const auto start = std::chrono::steady_clock::now();
        m_painter.DrawCubes(m_extractor, m_cubes.grid, m_style, camera, section);
        glFinish();
        m_timer.Record(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start));

        // Another frame either goes on measuring or brings back the mesh.
        m_changed |= m_timer.IsMeasuring() || m_solid.mesh;
    }
    else if (m_solid.mesh)
    {
        const std::optional<float> unit = m_compare.enabled ? m_solid.deviationUnit : std::nullopt;
        m_valueUnderCursor = m_painter.DrawMesh(*m_solid.mesh, unit, m_style, camera, section);
    }
    else if (hasCubes)
    {
        m_painter.DrawCubes(m_extractor, m_cubes.grid, m_style, camera, section);
    }
}

// The 0 sent with the finished message sets this apart from a successful refinement, which sends
// 100.
void ReportNothingToRefine(CallbackListener* listener)
{
    NotifyListener(listener, ListenerCode::StockMeshProgress, kDonePercent);
    NotifyListener(listener, ListenerCode::StockMeshFinished, 0);
}

} // namespace Ostrel
