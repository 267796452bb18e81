/// What the view's publication of its readings costs with a large tool table and many geometries: once as each frame
/// and each locked export does it, copying only what changed, and once with every table forgotten first, so that each
/// is copied again, as a publication that copied whatever had changed would. The ratio of the two is what copying by
/// version saves in every frame in which the tables stay as they are.

#include "Ostrel/Ostrel.h"
#include "Ostrel/render/Render.h"
#include "tests/support/HostTools.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace
{

using namespace Ostrel;

constexpr int kTools = 1000;
constexpr int kGeometries = 200;

/// A closed box of twelve triangles.
std::vector<SimTriangle> Box(float size)
{
    const float corners[8][3] = {{0, 0, 0},    {size, 0, 0},    {size, size, 0},    {0, size, 0},
                                 {0, 0, size}, {size, 0, size}, {size, size, size}, {0, size, size}};
    constexpr int kFaces[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                                   {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
    std::vector<SimTriangle> triangles(12);
    for (int face = 0; face < 12; ++face)
        for (int corner = 0; corner < 3; ++corner)
            for (int axis = 0; axis < 3; ++axis)
                triangles[face].corners[corner][axis] = corners[kFaces[face][corner]][axis];
    return triangles;
}

class LargeTables
{
public:
    LargeTables()
    {
        OSV_Hint(Hint::HiddenWindow, true);
        m_view = OSV_CreateView(nullptr);

        Testing::HostTools tools;
        for (int i = 0; i < kTools; ++i)
            tools.tools.push_back(
                Testing::FlatMill(1.0 + i % 10, 30).WithHolder(20, 90).Number(i + 1).Id("T" + std::to_string(i)));
        const HostToolTable table = tools.Table();
        OSV_SetToolTable(m_view, &table);

        const std::vector<SimTriangle> box = Box(5.0f);
        std::vector<GeometryRecord> records(kGeometries);
        for (int i = 0; i < kGeometries; ++i)
        {
            records[i].kind = i % 2 == 0 ? GeometryKind::Workpiece : GeometryKind::Fixture;
            records[i].triangles = box.data();
            records[i].triangleCount = static_cast<int32_t>(box.size());
            const std::string id = "geometry-" + std::to_string(i);
            std::copy(id.begin(), id.end(), records[i].id);
        }
        OSV_CreateGeometries(m_view, ToHostArray(records), false);
    }
    ~LargeTables() { OSV_CloseView(m_view); }
    LargeTables(const LargeTables&) = delete;
    LargeTables& operator=(const LargeTables&) = delete;

    /// Publishes under the lock, as a locked export does; with `forgetting`, after making every table stale.
    void Publish(bool forgetting)
    {
        const std::lock_guard lock(m_view->Lock());
        if (forgetting)
        {
            HostSide& host = m_view->Host();
            host.ToolTableReading().Set({});
            host.CompensationReading().Set({});
            host.GeometriesReading().Set({});
            host.FindableGeometriesReading().Set({});
        }
        m_view->PublishReadings();
    }

private:
    Render* m_view = nullptr;
};

LargeTables* g_tables = nullptr;

void Publish(benchmark::State& state)
{
    const bool forgetting = state.range(0) != 0;
    for (auto _ : state)
        g_tables->Publish(forgetting);
    state.SetLabel(forgetting ? "every table copied" : "copied when changed");
}

} // namespace

int main(int argc, char** argv)
{
    OSV_InitOpenGL();
    {
        LargeTables tables;
        g_tables = &tables;
        benchmark::RegisterBenchmark("PublishReadings", Publish)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        g_tables = nullptr;
    }
    OSV_TerminateOpenGL();
    return 0;
}
