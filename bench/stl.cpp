/// Reading and welding an STL image must be linear in its size: the fit at the end of each table says so.

#include "Ostrel/geometry/Stl.h"
#include "tests/support/Solids.h"

#include <benchmark/benchmark.h>

#include <charconv>

namespace
{

using Image = std::vector<uint8_t>;

/// A box is the hard case for the weld grid: all of a face's cells share one coordinate.
Ostrel::IndexedMesh Solid(std::int64_t triangles)
{
    const int divisions = static_cast<int>(std::lround(std::sqrt(triangles / 12.0)));
    return Ostrel::IndexedMesh(Testing::BoxSoup({-120, -80, 0}, {120, 80, 55}, divisions));
}

Image Binary(const Ostrel::IndexedMesh& mesh)
{
    return Ostrel::BuildBinaryStl(mesh.positions, mesh.indices);
}

Image Ascii(const Ostrel::IndexedMesh& mesh)
{
    std::string text = "solid box\n";
    for (size_t t = 0; t < mesh.TriangleCount(); ++t)
    {
        text += "facet normal 0 0 0\n outer loop";
        for (const glm::vec3& corner : mesh.Corners(t))
        {
            text += "\n  vertex";
            for (int axis = 0; axis < 3; ++axis)
            {
                char number[32] = " ";
                text.append(number, std::to_chars(number + 1, std::end(number), corner[axis]).ptr);
            }
        }
        text += "\n endloop\nendfacet\n";
    }
    return {text.begin(), text.end()};
}

template <Image (*Write)(const Ostrel::IndexedMesh&)>
void ReadAndWeld(benchmark::State& state)
{
    const Image image = Write(Solid(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(Ostrel::IndexedMesh(Ostrel::ParseStl(image)));
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void UpToAMillionTriangles(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(125'000)->Arg(250'000)->Arg(500'000)->Arg(1'000'000);
    benchmark->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

BENCHMARK(ReadAndWeld<Binary>)->Apply(UpToAMillionTriangles);
BENCHMARK(ReadAndWeld<Ascii>)->Apply(UpToAMillionTriangles);

} // namespace

BENCHMARK_MAIN();
