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

constexpr glm::vec2 kStraight(ToolProfileRecord::kNoCenter);

void SetEntries(ToolProfileRecord& record, const glm::vec2& start, size_t sideCount, std::span<const Entry> entries)
{
    record.start = start;
    record.pointCount = static_cast<uint32_t>(sideCount);
    std::ranges::transform(entries, record.points.begin(), &Entry::end);
    std::ranges::transform(entries, record.centers.begin(), &Entry::centre);
}

/// Stores the side of a tool, followed by the way back down its mirror image.
void SetMirroredSide(ToolProfileRecord& record, const glm::vec2& start, const std::vector<Entry>& side)
{
    const glm::vec2 mirror(-1.0f, 1.0f);
    std::vector<Entry> outline = side;
    outline.push_back({mirror * side.back().end, kStraight});
    for (size_t i = side.size(); i-- > 0;)
        outline.push_back(
            {mirror * (i == 0 ? start : side[i - 1].end), side[i].IsArc() ? mirror * side[i].centre : kStraight});
    outline.push_back({start, kStraight});
    SetEntries(record, start, side.size(), outline);
}
} // namespace

ToolProfileRecord MakeToolProfileRecord(const GPUTool& tool)
{
    ToolProfileRecord record;
    record.revolved = tool.kind != ToolKind::NonRevolvedPart && tool.kind != ToolKind::NonRevolved;
    if (!tool.valid)
        return record;

    record.offset = tool.offset;
    record.length = tool.length;
    record.outerRadius = tool.widestRadius;
    record.extrusion = tool.extrusion;

    const float radius = tool.radius;
    const Entry shank{{tool.widestRadius, tool.length}, kStraight};
    switch (tool.kind)
    {
    case ToolKind::Flat: SetMirroredSide(record, {radius, 0.0f}, {shank}); break;
    case ToolKind::Ball: SetMirroredSide(record, {}, {{{radius, radius}, {0.0f, radius}}, shank}); break;
    case ToolKind::BullNose:
        SetMirroredSide(
            record, {},
            {{{tool.baseRadius, 0.0f}, kStraight}, {{tool.widestRadius, radius}, {tool.baseRadius, radius}}, shank});
        break;
    default: SetEntries(record, tool.profile.start, tool.profile.sideCount, tool.profile.entries);
    }
    return record;
}

QRX_API::MeshView MakeMeshView(const GPUModel& model)
{
    using Vertex = QRX_API::StockModel::Vertex;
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
