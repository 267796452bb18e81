/// Taking a toolpath over and converting it must be linear in its length: the fit at the end of each table says so.

#include "Ostrel/kinematics/RotaryTransform.h"
#include "Ostrel/toolpath/ToolpathData.h"
#include "tests/support/HostToolpath.h"

#include <benchmark/benchmark.h>

namespace
{

/// Rows of feed moves, joined by half circles.
Testing::ToolpathBuilder Raster(std::int64_t moves)
{
    constexpr int kMovesPerRow = 50;
    Testing::ToolpathBuilder path;
    for (int row = 0; path.MoveCount() < moves; ++row)
    {
        const bool back = row % 2;
        for (int i = 0; i <= kMovesPerRow; ++i)
            path.Feed({back ? kMovesPerRow - i : i, row, 0});
        const double x = back ? 0 : kMovesPerRow;
        path.Arc({x, row + 1, 0}, {x, row + 0.5, 0}, back);
    }
    return path;
}

void TakeOverAndConvert(benchmark::State& state)
{
    const Testing::ToolpathBuilder path = Raster(state.range(0));
    for (auto _ : state)
    {
        Ostrel::ToolpathData data;
        data.SetToolpath(path.Host());
        data.ComputeExtents(data.BuildPathVertices());
        benchmark::DoNotOptimize(data.BuildLinearElements({}, glm::dvec3(0.0), glm::dmat4(1.0), 0.02));
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(TakeOverAndConvert)
    ->Arg(125'000)
    ->Arg(250'000)
    ->Arg(500'000)
    ->Arg(1'000'000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
