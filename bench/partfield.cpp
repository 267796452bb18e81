/// The distance field of a target part, built on the GPU as the engine does on first use, and the deviations of points
/// far from the part that it serves.
///
/// The field always has about 2 x 10^7 cells, so its cost grows with the part's triangles only through the seeds; the
/// passes of the wave front follow the longest side of the grid.

#include "Platform/WindowSystem.h"
#include "Quarrix/Source/compare/PartDeviation.h"
#include "Quarrix/Source/gl/Context.h"
#include "tests/support/PartMesh.h"

#include <benchmark/benchmark.h>

#include <numbers>
#include <random>

namespace
{

using namespace Qrx;
using Testing::PartTriangle;

/// A box of 100 x 50 x 20 whose faces are split into `divisions` squared quads each.
std::vector<PartTriangle> TessellatedBox(int divisions)
{
    const glm::vec3 size{100.0f, 50.0f, 20.0f};
    std::vector<PartTriangle> triangles;
    for (int axis = 0; axis < 3; ++axis)
        for (const int side : {0, 1})
            for (int i = 0; i < divisions; ++i)
                for (int j = 0; j < divisions; ++j)
                {
                    const auto at = [&](int u, int v)
                    {
                        glm::vec3 t;
                        t[axis] = static_cast<float>(side);
                        t[(axis + 1) % 3] = static_cast<float>(side ? u : v) / static_cast<float>(divisions);
                        t[(axis + 2) % 3] = static_cast<float>(side ? v : u) / static_cast<float>(divisions);
                        return t * size;
                    };
                    Testing::AddPartQuad(triangles, at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
                }
    return triangles;
}

/// A hidden context; the window system is started for it first.
struct Context
{
    bool started = Platform::IsWindowSystemRunning() || Platform::StartWindowSystem();
    HiddenContext context;
};

void BuildField(benchmark::State& state)
{
    const Context context;
    const Testing::PartMesh mesh = Testing::ClosedPartMesh(TessellatedBox(static_cast<int>(state.range(0))));
    const GpuMesh part(PlacedMesh(mesh.View(), glm::mat4(1.0f)));
    for (auto _ : state)
    {
        PartDistanceField field;
        field.Build(part);
        state.counters["cells"] = field.Grid().CellCount();
    }
    state.counters["triangles"] = part.TriangleCount();
}

void FarDeviations(benchmark::State& state)
{
    const Context context;
    const Testing::PartMesh mesh = Testing::ClosedPartMesh(TessellatedBox(8));
    const GpuMesh part(PlacedMesh(mesh.View(), glm::mat4(1.0f)));
    PartDistanceField field;
    field.Build(part);

    std::mt19937 random(3);
    std::uniform_real_distribution<float> around(-30.0f, 130.0f);
    std::vector<glm::vec4> points(static_cast<size_t>(state.range(0)));
    for (glm::vec4& point : points)
        point = {around(random), around(random) * 0.5f, around(random) * 0.2f, 0.0f};
    SSBO buffer(points);
    for (auto _ : state)
        ComputePartDeviation(buffer, 0.5f, part, field);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BuildField)->Arg(1)->Arg(64)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(FarDeviations)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
