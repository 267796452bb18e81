/*
 * Builds stocks to hand to a view, and measures the meshes that come back. StockScene drives the
 * view: a stock is set, CutTo seeks and waits for the finishing event, and Surface or Refined then
 * fetches triangles. ReturnedMesh welds these into indexed vertices, on which volume, closure and
 * bounds are worked out. A failed call or wait is recorded as a test failure without stopping the
 * test.
 */
#include "tests/support/StockScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>

namespace Testing
{

HostStockDefinition BoxStock(const glm::vec3& min, const glm::vec3& max)
{
    return {.kind = StockKind::BoxByCorners,
            .boxMinimum = {min.x, min.y, min.z},
            .boxMaximum = {max.x, max.y, max.z},
            .quality = 0.0f};
}

// The offsets and segments stay in the arrays of `dexels`, which must outlive the use of the
// result; the point counts and the matrix are copied.
HostStockDefinition DexelStock(const DexelData& dexels)
{
    HostStockDefinition stock{.kind = StockKind::Dexels,
                              .dexelOffsetCount = dexels.offsetCount,
                              .dexelOffsets = dexels.offsets,
                              .dexelSegmentCount = dexels.segmentCount,
                              .dexelSegments = dexels.segments,
                              .dexelCellSize = dexels.cellSize};
    std::ranges::copy(dexels.pointCounts, stock.dexelPointCounts);
    std::ranges::copy(dexels.gridFromWorld, stock.dexelMatrix);
    return stock;
}

// The bar hangs from its top: from -20 to 0 it is 20 long and anchored at z = 0.
HostStockDefinition BarStock(float radius, float bottom, float top, float innerRadius)
{
    return {.kind = StockKind::Cylinder,
            .anchor = StockAnchor::TopCentre,
            .anchorPosition = {0.0f, 0.0f, top},
            .length = top - bottom,
            .diameter = 2.0f * radius,
            .innerDiameter = 2.0f * innerRadius,
            .quality = 0.0f};
}

std::vector<SimTriangle> BoxTriangles(const glm::vec3& min, const glm::vec3& max, bool cavity)
{
    // Corner i takes `max` on x, y and z where bit 0, 1 and 2 of i is set.
    constexpr int kCorners[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                                     {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
    std::vector<SimTriangle> triangles;
    for (const auto& corners : kCorners)
    {
        SimTriangle& triangle = triangles.emplace_back();
        // Corner 5 is binary 101, so it takes max x, min y and max z. A cavity fills the slots
        // backwards, {0, 2, 1} becoming 1, 2, 0, which turns the normal into the hollow.
        for (int k = 0; k < 3; ++k)
            for (int axis = 0; axis < 3; ++axis)
                triangle.corners[cavity ? 2 - k : k][axis] = corners[k] >> axis & 1 ? max[axis] : min[axis];
    }
    return triangles;
}

double DistanceToBox(const glm::dvec3& point, const glm::dvec3& min, const glm::dvec3& max)
{
    // How far the point lies past the nearer face on each axis, negative between the faces. For a
    // box from 0 to 10, (13, 14, 5) gives (3, 4, -5) and a distance of 5; (5, 5, 9) gives (-5, -5,
    // -1) and -1.
    const glm::dvec3 beyond = glm::max(min - point, point - max);
    return glm::length(glm::max(beyond, 0.0)) + std::min(std::max({beyond.x, beyond.y, beyond.z}), 0.0);
}

ReturnedMesh::ReturnedMesh(const StockMeshResult& result)
{
    std::map<std::array<float, 3>, uint32_t> indexOf;
    for (const SimTriangle& triangle : std::span(result.triangles, result.count))
    {
        std::array<uint32_t, 3>& corners = triangles.emplace_back();
        for (int k = 0; k < 3; ++k)
        {
            const auto [x, y, z] = triangle.corners[k];
            // The size is read before the vertex is added, so it is the new vertex's index. Only
            // exactly equal coordinates weld, and numbers follow first appearance, so
            // HasSameGeometry depends on the order of the triangles.
            const auto [entry, isNew] = indexOf.try_emplace({x, y, z}, static_cast<uint32_t>(vertices.size()));
            corners[k] = entry->second;
            if (isNew)
            {
                vertices.emplace_back(x, y, z);
                // A welded vertex keeps the flag of the first corner that met it.
                flags.push_back(triangle.flags[k]);
            }
        }
    }
}

// Sums signed tetrahedra from the origin to each triangle. The parts outside the solid cancel only
// if the mesh is closed.
double ReturnedMesh::Volume() const
{
    double sum = 0.0;
    for (const auto& [a, b, c] : triangles)
        sum += glm::dot(vertices[a], glm::cross(vertices[b], vertices[c]));
    return sum / 6.0;
}

// Compares the sorted edges with their reverses, repeats included, so an edge shared by four
// triangles passes if two run each way. A lone triangle fails: (0, 1) has no (1, 0).
bool ReturnedMesh::IsClosed() const
{
    std::vector<std::pair<uint32_t, uint32_t>> forward, backward;
    for (const auto& corners : triangles)
        for (int k = 0; k < 3; ++k)
        {
            forward.emplace_back(corners[k], corners[(k + 1) % 3]);
            backward.emplace_back(corners[(k + 1) % 3], corners[k]);
        }
    std::ranges::sort(forward);
    std::ranges::sort(backward);
    return !triangles.empty() && forward == backward;
}

std::pair<glm::dvec3, glm::dvec3> ReturnedMesh::Bounds() const
{
    // Inside out, so the first vertex sets both ends; an empty mesh returns these infinities.
    std::pair bounds(glm::dvec3(HUGE_VAL), glm::dvec3(-HUGE_VAL));
    for (const glm::dvec3& vertex : vertices)
        bounds = {glm::min(bounds.first, vertex), glm::max(bounds.second, vertex)};
    return bounds;
}

// Counts vertices, not area, so finely meshed regions weigh more.
double ReturnedMesh::ShareWithin(const std::function<double(const glm::dvec3&)>& distance, double tolerance) const
{
    const auto near = std::ranges::count_if(vertices, [&](const glm::dvec3& vertex)
                                            { return std::abs(distance(vertex)) <= tolerance; });
    return static_cast<double>(near) / static_cast<double>(vertices.size());
}

StockScene::StockScene(Placement placement, int width, int height) : Scene(placement, width, height)
{
    OSV_Command(view, Command::RunSimulation);
}

void StockScene::Set(const HostStockDefinition& stock)
{
    EXPECT_EQ(OSV_CreateStock(view, stock), 0);
}

void StockScene::CutTo(double position)
{
    Seek(position);
    // Takes the oldest event not yet returned, so one left over from an earlier Seek would end
    // this wait too soon. A wait that runs out gives no value and fails as well.
    EXPECT_EQ(events.WaitFor(ListenerCode::StockFinished), 100);
}

ReturnedMesh StockScene::Surface() const
{
    // The triangles are copied at once, so the result does not depend on the view's memory.
    return ReturnedMesh(OSV_GetCurrentStockModel(view, nullptr));
}

ReturnedMesh StockScene::Refined()
{
    OSV_RunMeshRefinement(view);
    // The refined mesh is fetched only after this event, since the refinement reports its end
    // through the listener.
    EXPECT_EQ(events.WaitFor(ListenerCode::StockMeshFinished), 100);
    return ReturnedMesh(OSV_GetRefinedMesh(view, nullptr));
}

double StockScene::CellSize() const
{
    return OSV_GetDexelData(view).cellSize;
}

} // namespace Testing
