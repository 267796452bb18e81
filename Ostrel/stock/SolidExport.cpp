/*
 * An export passes through two stages. It first waits for the builder's mesh, which `Update` polls
 * for, and then a task that owns both request and mesh welds, decimates, scales and writes it.
 * Since the task owns its data, the stock may change again as soon as `Update` has started it.
 */
#include "Ostrel/stock/SolidExport.h"

#include "Ostrel/geometry/DecimateMesh.h"
#include "Ostrel/geometry/Stl.h"
#include "Ostrel/host/ErrorList.h"
#include "Ostrel/host/Files.h"
#include "Ostrel/host/Text.h"
#include "Ostrel/stock/Futures.h"
#include "Ostrel/stock/StockMeshBuilder.h"

namespace Ostrel
{
namespace
{

constexpr double kToleranceInCells = 0.05;

/// Whether no two triangles share a vertex, as in a turned model. Decimation would tear such a mesh apart.
bool IsSoup(const IndexedMesh& mesh)
{
    return !mesh.indices.empty() && mesh.positions.size() == mesh.indices.size();
}

TriangleSoup CornersOf(const IndexedMesh& mesh)
{
    TriangleSoup corners;
    corners.reserve(mesh.indices.size());
    for (const std::uint32_t index : mesh.indices)
        corners.push_back(mesh.positions[index]);
    return corners;
}

void WriteSolid(const SolidExport::Request& request, SolidSource source)
{
    const auto report = [&](int percent) { ReportTask(request.sink, TaskKind::StockExportProgress, percent); };
    report(10);
    IndexedMesh& mesh = source.mesh;
    if (source.surface)
        WeldVertices(mesh, source.surface->DecodeInWorld().positions);
    else if (IsSoup(mesh))
        WeldVertices(mesh, CornersOf(mesh));
    report(50);
    // With a cell size of 0.2 the cap is 0.01, even if the request allows more. Scaling comes
    // after this step, since both limits are measured in the unscaled mesh.
    DecimateMesh(mesh, std::min(request.tolerance, kToleranceInCells * source.cellSize), nullptr, false);
    report(90);

    for (glm::vec3& position : mesh.positions)
        position *= static_cast<float>(request.scale);
    if (mesh.indices.empty())
        AddError("There is no stock to write to " + PathToUtf8(request.path));
    else if (!CreateParentDirectories(request.path) || !WriteBinaryStlFile(mesh.positions, mesh.indices, request.path))
        AddError("The stock could not be written to " + PathToUtf8(request.path));
}

void ExportSolidThread(SolidExport::Request request, SolidSource source)
{
    try
    {
        WriteSolid(request, std::move(source));
    }
    catch (...)
    {
        // Nothing here takes the future's result, so an exception that left the thread would go
        // unnoticed.
        AddCurrentException();
    }
    ReportTask(request.sink, TaskKind::StockExportProgress, 100);
}

} // namespace

bool SolidExport::Start(Request request, const StockMeshBuilder& builder)
{
    if (IsBusy())
        return false;
    m_request = std::move(request);
    m_handOver = builder.DueHandOver();
    return true;
}

void SolidExport::Update(const StockMeshBuilder& builder)
{
    if (!m_request || !builder.HasDelivered(m_handOver))
        return;
    // Without a mesh the request stays and the next call tries again. `Start` refuses while a file
    // is being written, so assigning the future never waits for an older one.
    if (std::optional<SolidSource> source = builder.GetSolidMesh())
        m_writing = std::async(std::launch::async, ExportSolidThread, *std::exchange(m_request, std::nullopt),
                               std::move(*source));
}

bool SolidExport::IsBusy() const
{
    return m_request || (m_writing.valid() && !IsReady(m_writing));
}

} // namespace Ostrel
