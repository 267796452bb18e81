/*
 * Repackages the program's own tools and models in the forms the engine's interface takes. Tools
 * are copied into a record, while a mesh is passed as a view of the model's arrays.
 */
#include "Ostrel/stock/EngineAdapters.h"

#include "Ostrel/geometry/GPUModel.h"
#include "Ostrel/tools/GPUTool.h"

#include <algorithm>

namespace Ostrel
{
namespace
{
using QRX_API::ToolProfileRecord;
using Entry = GPUTool::ProfileEntry;
// `SetEntries` copies without a bounds check, so a profile capacity above the record's limit has
// to stop the build here.
static_assert(GPUTool::ToolDataUBO::kCapacity <= ToolProfileRecord::kMaxPoints);

// Copies all entries, but `pointCount` comes from `sideCount` and tells how many of them form the
// outline.
void SetEntries(ToolProfileRecord& record, const glm::vec2& start, size_t sideCount, std::span<const Entry> entries)
{
    record.start = start;
    record.pointCount = static_cast<uint32_t>(sideCount);
    std::ranges::transform(entries, record.points.begin(), &Entry::end);
    std::ranges::transform(entries, record.centers.begin(), &Entry::centre);
}
} // namespace

ToolProfileRecord MakeToolProfileRecord(const GPUTool& tool)
{
    ToolProfileRecord record;
    record.revolved = tool.kind != ToolKind::NonRevolvedPart && tool.kind != ToolKind::NonRevolved;
    // An invalid tool leaves with only `revolved` set and the record's defaults for the rest.
    if (!tool.valid)
        return record;

    record.offset = tool.offset;
    record.length = tool.length;
    record.outerRadius = tool.widestRadius;
    record.extrusion = tool.extrusion;
    record.revolveAxis = tool.RevolveAxis();

    // Flat, ball and bull-nose cutters carry the outline that their parameters describe, as every other cutter does.
    SetEntries(record, tool.profile.start, tool.profile.sideCount, tool.profile.entries);
    return record;
}

// The vertices are not copied here: the view points into the model, which must outlive it
// unchanged.
QRX_API::MeshView MakeMeshView(const GPUModel& model)
{
    using Vertex = QRX_API::StockModel::Vertex;
    // Equal sizes keep the vertex stride right; the order of the fields has to be kept the same by
    // hand.
    static_assert(sizeof(Vertex) == sizeof(PackedNormalVertex));

    // The engine copies the vertices as bytes and never reads them through this view's type.
    QRX_API::MeshView view{
        {reinterpret_cast<const Vertex*>(model.vertices.data()), model.vertices.size()}, model.indices, {}};
    if (model.neighbours.size() == model.indices.size())
        view.neighbors = model.neighbours;
    return view;
}

void SetEngineMeshStock(QRX_API::EngineHandle handle, const GPUModel& model, const glm::mat4& transform)
{
    QRX_API::SetMeshStock(handle, MakeMeshView(model), transform);
}
} // namespace Ostrel
