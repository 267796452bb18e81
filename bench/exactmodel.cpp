/// The exact model of the finishing job, once, with the hash of its bytes: a change that is only meant to make it
/// faster must leave the hash as it was.
///
///     bench_exactmodel [MOVES...]
///
/// prints for each number of moves (default 5,000) the triangle count, the hash of the refined mesh, the seconds of
/// the cut and of the exact model, the processor seconds of the exact model, and then every timed scope of the engine,
/// longest first. Built with OSTREL_PROFILE_KERNELS, that includes every kernel under the stage that ran it.

#include "bench/FinishingJob.h"

#include "Quarrix/Source/compute/ScopedGpuTimer.h"
#include "Quarrix/Source/math/ContentHash.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace
{

using namespace Bench;

void PrintScopes(const std::map<std::string, Qrx::GpuTimerTable::Entry>& before)
{
    struct Scope
    {
        std::string path;
        Qrx::GpuTimerTable::Entry entry;
    };
    std::vector<Scope> scopes;
    for (const auto& [path, entry] : Qrx::GpuTimerTable::Snapshot())
    {
        const auto earlier = before.find(path);
        const Qrx::GpuTimerTable::Entry start = earlier == before.end() ? Qrx::GpuTimerTable::Entry{} : earlier->second;
        if (entry.count > start.count)
            scopes.push_back({path, {entry.count - start.count, entry.totalMs - start.totalMs}});
    }
    std::ranges::sort(scopes, [](const Scope& a, const Scope& b) { return a.entry.totalMs > b.entry.totalMs; });
    for (const Scope& scope : scopes)
        std::printf("%10.1f ms %7llu x  %s\n", scope.entry.totalMs, static_cast<unsigned long long>(scope.entry.count),
                    scope.path.c_str());
}

/// The processor time of all threads of the process, the driver's included: on a shared machine it varies less than
/// the time on the clock.
double ProcessorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) { return static_cast<double>(time.tv_sec) + 1e-6 * time.tv_usec; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void Run(std::int64_t moves)
{
    Job job;
    job.Load(FinishingPath(moves));
    const double cut = Seconds([&] { job.CutTo(1.0); });
    const auto before = Qrx::GpuTimerTable::Snapshot();
    const double processorBefore = ProcessorSeconds();
    const double exact = Seconds([&] { job.BuildExactModel(); });
    const double processor = ProcessorSeconds() - processorBefore;

    const StockMeshResult mesh = OSV_GetRefinedMesh(job.View(), nullptr);
    const std::uint64_t hash = Qrx::HashBytes(mesh.triangles, sizeof(SimTriangle) * mesh.count);
    std::printf("%lld moves: %u triangles, hash %016llx; cut %.3f s, exact model %.3f s (%.1f times the cut), "
                "%.2f processor seconds\n",
                static_cast<long long>(moves), mesh.count, static_cast<unsigned long long>(hash), cut, exact,
                exact / cut, processor);
    PrintScopes(before);
}

} // namespace

int main(int argc, char** argv)
{
    OSV_InitOpenGL();
    if (argc < 2)
        Run(5'000);
    for (int i = 1; i < argc; ++i)
        Run(std::stoll(argv[i]));
    OSV_TerminateOpenGL();
}
