/*
 * Builds a mesh from a stock surface, or from the engine alone for turned stock, on a thread that
 * starts with the worker. The thread turns to the engine first if the job names one, and to the
 * half-edge pipeline when the engine gives no answer and a surface exists. The product belongs to
 * the thread until the done flag is set, while progress crosses over through a list under a mutex.
 * An abort is cooperative: it raises flags that the steps look at and cancels the engine's update.
 */
#include "Ostrel/stock/StockMeshWorker.h"

#include "Ostrel/host/ErrorList.h"
#include "Quarrix/Source/math/PackedNormal.h"

#include <functional>
#include <utility>

namespace Ostrel
{
namespace
{

/// Half-edge meshes are in grid coordinates.
constexpr float kOneCell = 1.0f;
// A fraction of a cell, so it scales with the grid: cells of 0.32 mm give 0.005 mm.
constexpr double kSimplifyTolerance = 1.0 / 64.0;

/// Marks a triangle whose vertex normals all belong to its own surface. GLSL twin: solid.frag.
constexpr std::uint32_t kSmoothTriangleBit = 1u << 30;
// About 20 degrees; a corner normal that leans further from the face's normal makes the triangle
// count as creased.
constexpr float kSmoothCosine = 0.94f;

// The engine's progress fills the span between these.
constexpr int kStartPercent = 10;
constexpr int kEngineSpanPercent = 84;
constexpr int kBuildingMeshPercent = 95;

/// A vertex on a crease has the normal of one side only, which must not tint the faces on the other.
bool IsSmooth(const QRX_API::StockModel::Arrays& model, std::size_t triangle)
{
    const glm::vec3 face = Qrx::UnpackNormal(model.instanceData[triangle].normal);
    for (std::size_t corner = 3 * triangle; corner < 3 * triangle + 3; ++corner)
        if (glm::dot(face, Qrx::UnpackNormal(model.vertexData[model.indices[corner]].normal)) < kSmoothCosine)
            return false;
    return true;
}

std::unique_ptr<Mesh> MeshFromExactModel(const QRX_API::StockModel::Arrays& model)
{
    // IsSmooth looks up normals by vertex index, so they are used only when there is one for each
    // vertex.
    const bool hasNormals = model.vertexData.size() == model.vertices.size();

    std::vector<Qrx::StockInstanceData> records(model.instanceData.size());
    for (std::size_t i = 0; i < records.size(); ++i)
    {
        // Bit 30 of the packed normal is cleared first, so that what the shader finds there is
        // this flag and not a remnant of the normal.
        const std::uint32_t smooth = hasNormals && IsSmooth(model, i) ? kSmoothTriangleBit : 0;
        records[i] = {(model.instanceData[i].normal & ~kSmoothTriangleBit) | smooth, model.instanceData[i].color};
    }

    std::vector<glm::vec3> positions;
    std::vector<ScalarVertex> plain;
    std::vector<ScalarIdVertex> withNormals;
    for (std::size_t i = 0; i < model.vertices.size(); ++i)
    {
        const auto [x, y, z, deviation] = model.vertices[i];
        positions.emplace_back(x, y, z);
        if (hasNormals)
            withNormals.push_back({{x, y, z}, deviation, model.vertexData[i].normal, model.vertexData[i].element});
        else
            plain.push_back({{x, y, z}, deviation});
    }

    IndexedMesh mesh(std::move(positions), model.indices);
    if (hasNormals)
        return std::make_unique<Mesh>(std::move(withNormals), std::move(records), std::move(mesh), false);
    return std::make_unique<Mesh>(std::move(plain), std::move(records), std::move(mesh), false);
}

} // namespace

// The thread is the last member, so the job, the flags and the mutex exist before Run touches
// them.
StockMeshWorker::StockMeshWorker(StockMeshJob job) : m_job(std::move(job)), m_thread([this] { Run(); }) {}

StockMeshWorker::~StockMeshWorker()
{
    // A finished worker must not cancel, since the engine may by then be updating for another one.
    // The join is needed either way, because destroying a joinable thread terminates the program.
    if (!m_done)
        Abort();
    WaitUntilDone();
}

void StockMeshWorker::Abort()
{
    m_abort = true;
    m_halfEdges.cancel = true;
    if (m_job.engine)
        QRX_API::CancelStockModelUpdate(m_job.engine->Handle());
}

std::vector<int> StockMeshWorker::TakeProgress()
{
    const std::lock_guard lock(m_progressMutex);
    return std::exchange(m_progress, {});
}

void StockMeshWorker::ReportProgress(int percent)
{
    const std::lock_guard lock(m_progressMutex);
    if (!m_abort)
        m_progress.push_back(percent);
}

void StockMeshWorker::Run()
{
    // An exception that left the thread function would end the process. It is recorded instead,
    // and the product is emptied so that no partly filled one is handed over.
    try
    {
        // When the engine fails, the best mesh that the surface alone can give stands in.
        const bool answered = m_job.engine && BuildWithEngine();
        if (!answered && m_job.surface)
            BuildWithHalfEdges(m_job.fullPipeline || m_job.engine);
        if (m_product.mesh && m_job.surface)
            m_product.mesh->transformScale = m_job.surface->grid.cellSize;
    }
    catch (...)
    {
        AddCurrentException();
        m_product = {};
    }
    // Set last: whoever sees the flag may take the product, so nothing may write to it after this.
    m_done = true;
}

// True means that the engine's word stands, even without a mesh, as after an abort or when no
// stock is left. False sends Run to the half-edge mesh.
bool StockMeshWorker::BuildWithEngine()
{
    ReportProgress(kStartPercent);
    ExactStockModel model = m_job.exactModel;
    // A model that is already known needs no update, so the engine's field and position are left
    // alone.
    if (!model)
    {
        const QRX_API::EngineHandle engine = m_job.engine->Handle();
        if (const StockSurface* surface = m_job.surface.get())
        {
            m_job.engine->SetToolpathPosition(surface->position.element, surface->position.fraction);
            QRX_API::SetStockField(engine, surface->cubeWords, surface->grid.CellCounts(), surface->WorldFromGrid());
        }
        m_job.engine->PushElementColors();

        // A surface cut along a toolpath that has since been emptied is one that the engine would wait for without
        // end; the half-edge mesh stands in for it.
        if (m_job.engine->AwaitsToolpath())
            return false;

        // The engine's 0 to 100 become 10 to 94, below the 95 that follows; 50 gives 10 + 50 * 84
        // / 100 = 52.
        const auto progress = [this](int percent)
        { ReportProgress(kStartPercent + percent * kEngineSpanPercent / 100); };
        const QRX_API::UpdateOutcome outcome = QRX_API::UpdateStockModel(engine, progress, &m_abort);
        if (outcome != QRX_API::UpdateOutcome::Published)
            return outcome != QRX_API::UpdateOutcome::Failed;
        model = QRX_API::GetStockModel(engine);
    }
    if (m_abort || !model || model->indices.empty())
        return true;

    ReportProgress(kBuildingMeshPercent);
    m_product.mesh = MeshFromExactModel(*model);
    // Moved only now, because the mesh is made from it. The owner can pass it to another job,
    // which then skips the update.
    m_product.exactModel = std::move(model);
    return true;
}

void StockMeshWorker::BuildWithHalfEdges(bool refine)
{
    const StockSurface& surface = *m_job.surface;
    if (refine)
        ReportProgress(kStartPercent);
    {
        // The inner scope frees the decoded triangles before refinement, when the half-edge mesh
        // no longer needs them.
        CubeTriangles soup =
            DecodeCubeTriangles(surface.grid.CellCounts(), surface.cubeWords, m_job.singleThreaded, &m_abort);
        if (m_abort)
            return;
        if (refine)
            ReportProgress(20);
        m_halfEdges.Build(soup.positions, soup.edgeIds, soup.colors, 0.0);
    }

    // A mesh that is not closed goes through none of the refinement steps in a full run and is
    // drawn as it was built.
    if (!refine)
        m_halfEdges.RemoveSlivers(kOneCell);
    else if (m_halfEdges.closed)
        RefineHalfEdges();
    if (m_abort)
        return;

    const glm::mat4 worldFromGrid = surface.WorldFromGrid();
    HMesh::RenderData data = m_halfEdges.GetRenderData(false, m_job.colors, worldFromGrid);
    const bool withSharpEdges = refine && !m_job.compare;
    m_product.mesh = std::make_unique<Mesh>(std::move(data.vertices), std::move(data.instances), std::move(data.mesh),
                                            withSharpEdges);
    if (m_job.hostTriangles)
        m_halfEdges.GetSimTriangles(m_product.hostTriangles, glm::vec3(0.0f), worldFromGrid);
}

void StockMeshWorker::RefineHalfEdges()
{
    // The percentage is reported for skipped steps too, so the sequence is the same for each kind
    // of job. After an abort the remaining steps fall through without work.
    const auto step = [this](int percent, bool wanted, const std::function<void(HMesh&)>& work)
    {
        ReportProgress(percent);
        if (wanted && !m_abort)
            work(m_halfEdges);
    };
    const auto removeSlivers = [](HMesh& mesh) { mesh.RemoveSlivers(kOneCell); };
    const double tolerance = m_job.simplify ? kSimplifyTolerance : 0.0;

    step(30, true, removeSlivers);
    step(40, true, &HMesh::ImproveTriangles);
    step(50, true, [](HMesh& mesh) { mesh.Refine(kOneCell, false); });
    step(70, true, &HMesh::ImproveTriangles);
    // Simplifying would remove the vertices inside flat faces that carry the deviations. Without
    // `simplify` the step still runs, with a tolerance of 0.
    step(75, !m_job.compare, [tolerance](HMesh& mesh) { mesh.Simplify(tolerance); });
    step(85, !m_job.compare, removeSlivers);
    step(90, true,
         [this](HMesh& mesh)
         {
             mesh.FlipEdgesForNormals();
             mesh.FlipEdgesForNormals();
             if (m_job.compare)
                 mesh.FlipEdgesForAngles();
         });
    ReportProgress(kBuildingMeshPercent);
}

} // namespace Ostrel
