/// Frames of the finishing job while it plays at full speed, with the stock cut as the tool goes, beside frames of the
/// same scene that stands still and is only drawn again. Both are in the view's own window of 1600 x 900.

#include "bench/FinishingJob.h"

#include "Ostrel/render/Render.h"

#include <benchmark/benchmark.h>

namespace
{

using namespace Bench;

constexpr int kStillFrames = 60;
constexpr double kLongestPlay = 5.0; // Seconds

/// The mean length of a frame that only draws the scene.
double StillFrameSeconds(Render* view)
{
    Ostrel::FrameSignals& signals = view->Signals();
    const auto frame = [&]
    {
        const std::uint64_t finished = signals.FinishedFrames();
        OSV_Command(view, Command::Redraw);
        signals.WaitForFrameAfter(finished + 1); // One that began after the request.
    };
    frame();
    return Seconds(
               [&]
               {
                   for (int i = 0; i < kStillFrames; ++i)
                       frame();
               }) /
           kStillFrames;
}

/// The mean length of a frame while the playback runs from the start, for as long as it plays or for kLongestPlay.
double PlayingFrameSeconds(Render* view, std::uint64_t& frames)
{
    Ostrel::FrameSignals& signals = view->Signals();
    OSV_UpdateSpeed(view, 1.0);
    const std::uint64_t first = signals.FinishedFrames();
    const auto start = std::chrono::steady_clock::now();
    OSV_Command(view, Command::Play);
    double elapsed = 0.0;
    while (elapsed < kLongestPlay && OSV_Question(view, Question::Playing))
    {
        signals.WaitForFrameAfter(signals.FinishedFrames());
        elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    frames = signals.FinishedFrames() - first;
    return elapsed / static_cast<double>(std::max<std::uint64_t>(frames, 1));
}

void Playing(benchmark::State& state)
{
    const std::vector<glm::dvec3> path = FinishingPath(state.range(0));
    OSV_InitOpenGL();
    for (auto _ : state)
    {
        Job job(false);
        job.Load(path);
        const double still = StillFrameSeconds(job.View());
        std::uint64_t frames = 0;
        const double playing = PlayingFrameSeconds(job.View(), frames);
        state.SetIterationTime(playing);
        state.counters["still_ms"] = 1000.0 * still;
        state.counters["playing_ms"] = 1000.0 * playing;
        state.counters["frames"] = static_cast<double>(frames);
        state.counters["playing/still"] = playing / still;
    }
    OSV_TerminateOpenGL();
}

BENCHMARK(Playing)->Arg(5'000)->Arg(50'000)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(
    benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
