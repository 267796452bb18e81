/// A ball mill finishes a sculpted block, through the interface as a host would have it done.
///
/// The cut is timed from OSV_SetProgress to listener code 17, beside a floor: a kernel that does no more than one
/// ray-capsule test and one conditional atomic for each grid line that crosses the box of a move. The exact model is
/// timed from OSV_RunMeshRefinement to code 15, and stage by stage.

#include "bench/FinishingJob.h"

#include "Ostrel/stock/StockGrid.h"
#include "Quarrix/Source/compute/ScopedGpuTimer.h"
#include "Quarrix/Source/gl/Context.h"
#include "Quarrix/Source/gl/ProgramStore.h"
#include "Quarrix/Source/gl/SSBO.h"

#include <benchmark/benchmark.h>

#include <fstream>

namespace
{

using namespace Bench;

constexpr Qrx::AABB kBlock{kBlockMinimum, kBlockMaximum};

/// A line of the process's status, such as "VmHWM:"; 0 where the system has none.
double Megabytes(std::string_view field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(field))
            return std::stod(line.substr(field.size())) / 1024.0;
    return 0.0;
}

constexpr Qrx::EmbeddedFile kFloorKernel[] = {{"floor.comp", R"(#version 430
layout(local_size_x = 128) in;
layout(std430, binding = 0) buffer Points { uint points[]; };
uniform uint FirstRay;
uniform vec3 From;
uniform vec3 To;
uniform float Radius;

void main()
{
    uint ray = FirstRay + gl_GlobalInvocationID.x;
    vec3 origin = vec3(ray & 31u, ray >> 5 & 31u, 0.0) - From;
    vec3 move = To - From;
    float along = clamp(dot(origin.xy, move.xy) / dot(move.xy, move.xy), 0.0, 1.0);
    vec2 aside = origin.xy - along * move.xy;
    float squared = Radius * Radius - dot(aside, aside);
    if (squared < 0.0)
        return;

    uint height = uint(256.0 * (From.z + along * move.z - sqrt(squared)));
    uint point = ray & 0x3FFFFFu;
    if (height < points[point])
        atomicMin(points[point], height);
})"}};

std::uint64_t CountRays(const std::vector<glm::dvec3>& path)
{
    const StockGrid grid = StockGridFromBox(kBlock, CellCountForQuality(kBlock.Size(), kQuality), 2);
    std::uint64_t rays = 0;
    for (std::size_t i = 1; i < path.size(); ++i)
    {
        const Qrx::AABB sweep{glm::vec3(glm::min(path[i - 1], path[i])) - glm::vec3(kToolRadius, kToolRadius, 0.0f),
                              glm::vec3(glm::max(path[i - 1], path[i])) +
                                  glm::vec3(kToolRadius, kToolRadius, kToolLength)};
        const Qrx::AABB box = sweep.Transformed(grid.gridFromWorld);
        const glm::u64vec3 lines(glm::ceil(glm::min(box.max, glm::vec3(grid.cellCounts + 1u))) -
                                 glm::floor(glm::max(box.min, 0.0f)));
        rays += lines.x * lines.y + lines.x * lines.z + lines.y * lines.z;
    }
    return rays;
}

double FloorSeconds(std::uint64_t rays)
{
    constexpr std::uint64_t kGroupSize = 128;
    constexpr std::uint64_t kMaxGroups = 65535;
    const Qrx::HiddenContext context;
    const Qrx::SSBO points(sizeof(std::uint32_t) << 22, UINT32_MAX);
    const Qrx::Program kernel = Qrx::ProgramStore::Get(kFloorKernel, {{Qrx::ShaderStage::Compute, "floor.comp"}});
    kernel.Set("From", glm::vec3(14.0f, 15.0f, 100.0f)).Set("To", glm::vec3(17.0f, 16.0f, 101.0f)).Set("Radius", 16.0f);
    points.BindShaderLayout(0);

    const auto run = [&](std::uint64_t count)
    {
        for (std::uint64_t first = 0; first < count; first += kMaxGroups * kGroupSize)
            kernel.Set("FirstRay", static_cast<std::uint32_t>(first))
                .Dispatch(static_cast<GLuint>(std::min(kMaxGroups, (count - first + kGroupSize - 1) / kGroupSize)));
        glFinish();
    };
    run(1); // The driver compiles on first use.
    return Seconds([&] { run(rays); });
}

void Finishing(benchmark::State& state)
{
    const std::vector<glm::dvec3> path = FinishingPath(state.range(0));
    OSV_InitOpenGL();
    for (auto _ : state)
    {
        const double floor = FloorSeconds(CountRays(path));
        Job job;
        std::ofstream("/proc/self/clear_refs") << 5; // Starts the peak anew.
        const double emptyView = Megabytes("VmRSS:");
        job.Load(path);
        state.SetLabel(job.Renderer());

        // At the start of the toolpath, where only the collision run has its field to cut.
        bool complete = false;
        const double collision = Seconds(
            [&]
            {
                job.SetTools();
                complete = job.RunCollisionDetection();
            });
        if (!complete)
            state.SkipWithError("A collision run was cut short");

        const double cut = Seconds([&] { job.CutTo(1.0); });
        state.SetIterationTime(cut);
        state.counters["floor_s"] = floor;
        state.counters["cut/floor"] = cut / floor;
        state.counters["peak_MB"] = Megabytes("VmHWM:") - emptyView;

        auto stagesBefore = Qrx::GpuTimerTable::Snapshot();
        const double exact = Seconds([&] { job.BuildExactModel(); });
        for (const auto& [stage, time] : Qrx::GpuTimerTable::Snapshot())
            if (stage.find('@') == std::string::npos)
                state.counters[stage + "_s"] = (time.totalMs - stagesBefore[stage].totalMs) / 1000.0;
        state.counters["exact_s"] = exact;
        state.counters["exact/cut"] = exact / cut;

        state.counters["collision_s"] = collision;
        state.counters["collision/cut"] = collision / cut;
    }
    OSV_TerminateOpenGL();
}

// Three runs, so that the median of each ratio passes over a burst of load in one of them.
BENCHMARK(Finishing)->Arg(5'000)->Arg(50'000)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
