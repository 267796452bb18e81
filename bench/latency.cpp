/// How long a host's thread waits in the view's exports while the view works: a question, a setter and a move of the
/// playback position, asked over and over from a thread of their own, as a host's interface asks them. The view has
/// its own window of 1600 x 900, and does one thing at a time: cutting, refining the exact model, a collision run, a
/// Lucidra comparison, playing at full speed, and having its window resized.
///
/// A second setter, of the toolpath's mode, leaves a request for the next frame, as do a setter of the units and a
/// command that acts on the camera. The getters of the compensation table and of the geometries read snapshots that
/// the view publishes, and the setter of the geometry precision leaves a task for the next frame, as do the exports
/// that change the toolpath, the tools or the machine. The snapshot getters come before the task's setter in a round,
/// so that a getter meets the task of the round before only when the frame that applies it has not finished by then.
/// The stock's getters of the initial volume and of the last Lucidra maps read what the view publishes; the maps are
/// copied out for the host and freed again, as a host does.
///
/// The other exports that need no result follow in each round, each given what it read at the start so that it changes
/// nothing: the window handle, the GL description, the getters of the settings, the stop conditions, the toolpath's
/// mode, the precision and the stock, the setters of the cutting plane and of the collision, highlight, removal and
/// compare settings, and a step of the speed by nothing.
///
/// Each run prints, for each call, the median, the 99th percentile and the longest wait, in milliseconds.

#include "bench/FinishingJob.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace
{

using namespace Bench;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr std::int64_t kMoves = 20'000;
constexpr auto kActivityTime = 3s;   ///< Of each activity; one that ends sooner is started again.
constexpr auto kBetweenCalls = 7ms;  ///< What a host's interface does between two calls.
constexpr int kCallsPerProgress = 8; ///< Moving the playback is rarer than asking.
constexpr int kLongestRounds = 40;   ///< Of an activity that ends sooner.

enum Call
{
    Question,
    Setter,
    ModeSetter,       ///< One that leaves a request for the next frame.
    UnitsSetter,      ///< Another, which the next frame carries through the panels and the stored lengths.
    ActingCommand,    ///< A command that acts rather than flips a switch.
    TableGetter,      ///< Of the compensation table, from a snapshot.
    GeometriesGetter, ///< Of the machine's components and the host's geometries, from a snapshot.
    TaskSetter,       ///< One that leaves a task for the next frame.
    VolumeGetter,     ///< Of the stock's initial volume, from what the view publishes.
    LucidraGetter,    ///< Of the last comparison's maps, copied out.
    // The other calls that need no result, each with what it read before, so that it changes nothing.
    HandleGetter,
    GlInfo,
    StopGetter,
    ModeGetter,
    PrecisionGetter,
    StockGetter,
    PlaneSetter,
    PlaneGetter,
    DetectionSetter,
    DetectionGetter,
    HighlightSetter,
    HighlightGetter,
    RemovalSetter,
    RemovalGetter,
    CompareSetter,
    CompareGetter,
    SpeedStep, ///< Of nothing.
    Progress,
    kCalls
};
constexpr const char* kCallNames[kCalls] = {
    "question",          "setter",           "mode_setter",      "units_setter",     "command",        "table_getter",
    "geometries_getter", "task_setter",      "volume_getter",    "lucidra_getter",   "window_handle",  "gl_info",
    "stop_getter",       "mode_getter",      "precision_getter", "stock_getter",     "plane_setter",   "plane_getter",
    "detection_setter",  "detection_getter", "highlight_setter", "highlight_getter", "removal_setter", "removal_getter",
    "compare_setter",    "compare_getter",   "speed_step",       "progress"};

double Milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

/// A host thread that calls the view while an activity is on, and keeps the length of each call.
class Prober
{
public:
    explicit Prober(Render* view)
        : m_view(view), m_conditions(OSV_GetStopConditions(view)), m_mode(OSV_GetToolpathMode(view)),
          m_precision(OSV_GetGeometryPrecision(view)), m_plane(OSV_GetCuttingPlane(view)),
          m_detection(OSV_GetCollisionDetectionSettings(view)), m_highlight(OSV_GetCollisionHighlightSettings(view)),
          m_removal(OSV_GetStockRemovalSettings(view)), m_compare(OSV_GetStockCompare(view))
    {
        m_thread = std::thread([this] { Run(); });
    }
    ~Prober()
    {
        m_stop = true;
        m_thread.join();
    }
    Prober(const Prober&) = delete;
    Prober& operator=(const Prober&) = delete;

    /// Starts counting; the playback is moved to `position`, which is where the activity keeps it, so that moving it
    /// there changes nothing.
    void Begin(double position)
    {
        const std::lock_guard lock(m_mutex);
        m_position = position;
    }

    /// Stops counting, after the move of the playback that is under way.
    void End()
    {
        const std::lock_guard lock(m_mutex);
        m_position.reset();
    }

    /// The waits counted since the last call, by call, in milliseconds.
    std::array<std::vector<double>, kCalls> Take()
    {
        const std::lock_guard lock(m_mutex);
        return std::exchange(m_waits, {});
    }

private:
    /// Each call comes a while after the one before, so that none is let through by the wait of another.
    void Run()
    {
        for (int round = 0; !m_stop; ++round)
        {
            Time(Question, [&] { OSV_Question(m_view, Question::StockShown); });
            Time(Setter, [&] { OSV_SetStopConditions(m_view, m_conditions); });
            Time(ModeSetter, [&] { OSV_SetToolpathMode(m_view, m_mode); });
            Time(UnitsSetter, [&] { OSV_SetUnits(m_view, static_cast<uint32_t>(MachineUnit::Metric)); });
            // What the left button does is what it did: the command changes nothing but is carried out all the same.
            Time(ActingCommand, [&] { OSV_Command(m_view, Command::DragRotates); });
            Time(TableGetter, [&] { OSV_GetCompensationTable(m_view); });
            Time(GeometriesGetter, [&] { OSV_GetGeometries(m_view); });
            Time(TaskSetter, [&] { OSV_SetGeometryPrecision(m_view, m_precision, 0); });
            Time(VolumeGetter, [&] { OSV_GetInitialStockVolume(m_view); });
            Time(LucidraGetter, [&] { OSV_DeleteLucidraResult(OSV_GetLucidraResult(m_view)); });
            Time(HandleGetter,
                 [&]
                 {
                     Ostrel::WindowHandle window = nullptr;
                     OSV_GetWindowHandle(m_view, &window);
                 });
            Time(GlInfo, [&] { OSV_DestroyGLInfo(OSV_GetGLInfo(m_view)); });
            Time(StopGetter, [&] { OSV_GetStopConditions(m_view); });
            Time(ModeGetter, [&] { OSV_GetToolpathMode(m_view); });
            Time(PrecisionGetter, [&] { OSV_GetGeometryPrecision(m_view); });
            Time(StockGetter, [&] { OSV_GetStock(m_view); });
            Time(PlaneSetter, [&] { OSV_SetCuttingPlane(m_view, m_plane); });
            Time(PlaneGetter, [&] { OSV_GetCuttingPlane(m_view); });
            Time(DetectionSetter, [&] { OSV_SetCollisionDetectionSettings(m_view, m_detection); });
            Time(DetectionGetter, [&] { OSV_GetCollisionDetectionSettings(m_view); });
            Time(HighlightSetter, [&] { OSV_SetCollisionHighlightSettings(m_view, m_highlight); });
            Time(HighlightGetter, [&] { OSV_GetCollisionHighlightSettings(m_view); });
            Time(RemovalSetter, [&] { OSV_SetStockRemovalSettings(m_view, m_removal); });
            Time(RemovalGetter, [&] { OSV_GetStockRemovalSettings(m_view); });
            Time(CompareSetter, [&] { OSV_SetStockCompare(m_view, &m_compare); });
            Time(CompareGetter, [&] { OSV_GetStockCompare(m_view); });
            Time(SpeedStep, [&] { OSV_UpdateSpeed(m_view, 0.0); });
            if (round % kCallsPerProgress == 0)
            {
                const std::lock_guard lock(m_mutex);
                if (m_position)
                    Record(Progress, Wait([&] { OSV_SetProgress(m_view, *m_position, ProgressMode::TimeFraction); }));
            }
            std::this_thread::sleep_for(kBetweenCalls);
        }
    }

    static double Wait(const std::function<void()>& body)
    {
        const Clock::time_point start = Clock::now();
        body();
        return Milliseconds(Clock::now() - start);
    }

    void Time(Call call, const std::function<void()>& body)
    {
        const double wait = Wait(body);
        {
            const std::lock_guard lock(m_mutex);
            if (m_position)
                Record(call, wait);
        }
        std::this_thread::sleep_for(kBetweenCalls);
    }

    /// Under m_mutex.
    void Record(Call call, double wait) { m_waits[call].push_back(wait); }

    Render* m_view;
    const StopConditions m_conditions;
    const ToolpathMode m_mode;
    const double m_precision; ///< In millimetres, as the job sets it.
    const HostCuttingPlane m_plane;
    const CollisionDetectionSettings m_detection;
    const CollisionHighlightSettings m_highlight;
    const StockRemovalSettings m_removal;
    const StockCompareSettings m_compare;
    std::thread m_thread;
    std::atomic<bool> m_stop = false;

    std::mutex m_mutex;
    std::optional<double> m_position; ///< Set while counting.
    std::array<std::vector<double>, kCalls> m_waits;
};

/// The shared scene: the finishing job in a window, cut to its start, with its exact model and collision run done.
struct Scene
{
    Scene() : job(false), prober((job.Load(FinishingPath(kMoves)), std::fprintf(stderr, "loaded\n"), job.View())) {}

    Job job;
    Prober prober;
};

std::unique_ptr<Scene> g_scene; ///< Made by the first run, and closed before the library stops.

Scene& TheScene()
{
    if (!g_scene)
        g_scene = std::make_unique<Scene>();
    return *g_scene;
}

/// The position that the playback is at after an activity: each keeps it where it found it, but cutting.
double g_position = 0.0;

/// Runs `activity` over and over for kActivityTime, counting only while it runs; `prepare` puts the view back
/// between two runs, uncounted. Returns the waits.
std::array<std::vector<double>, kCalls> Measure(const std::function<double()>& prepare,
                                                const std::function<void()>& activity)
{
    Scene& scene = TheScene();
    scene.prober.Take();
    Clock::duration spent{};
    for (int round = 0; spent < kActivityTime && round < kLongestRounds; ++round)
    {
        g_position = prepare();
        const Clock::time_point start = Clock::now();
        scene.prober.Begin(g_position);
        activity();
        scene.prober.End();
        spent += Clock::now() - start;
    }
    return scene.prober.Take();
}

void Report(benchmark::State& state, std::array<std::vector<double>, kCalls> waits)
{
    for (int call = 0; call < kCalls; ++call)
    {
        std::vector<double>& times = waits[call];
        std::fprintf(stderr, " %s: %zu calls", kCallNames[call], times.size());
        if (times.empty())
            continue;
        std::sort(times.begin(), times.end());
        const auto at = [&](double share) { return times[static_cast<std::size_t>(share * (times.size() - 1))]; };
        const std::string name = kCallNames[call];
        state.counters[name + "_median_ms"] = at(0.5);
        state.counters[name + "_p99_ms"] = at(0.99);
        state.counters[name + "_longest_ms"] = times.back();
        state.counters[name + "_calls"] = static_cast<double>(times.size());
    }
    std::fprintf(stderr, "\n");
}

void Cutting(benchmark::State& state)
{
    Job& job = TheScene().job;
    for (auto _ : state)
        Report(state, Measure(
                          [&]
                          {
                              // Moving to where it is already cuts nothing, and tells nothing.
                              if (g_position != 0.0)
                                  job.CutTo(0.0);
                              return 1.0;
                          },
                          [&] { job.CutTo(1.0); }));
}

void Refining(benchmark::State& state)
{
    Job& job = TheScene().job;
    double next = 0.0;
    for (auto _ : state)
        Report(state, Measure(
                          [&]
                          {
                              // A position of its own each time, so that there is an exact model to make.
                              next = next >= 0.3 ? 0.05 : next + 0.05;
                              job.CutTo(next);
                              return next;
                          },
                          [&] { job.BuildExactModel(); }));
}

void CollisionRun(benchmark::State& state)
{
    Job& job = TheScene().job;
    for (auto _ : state)
        Report(state, Measure([&] { return g_position; }, [&] { job.RunCollisionDetection(); }));
}

void Lucidra(benchmark::State& state)
{
    Job& job = TheScene().job;
    for (auto _ : state)
        Report(state, Measure([&] { return g_position; }, [&] { job.RunLucidra(1600, 900); }));
}

void Playing(benchmark::State& state)
{
    Render* view = TheScene().job.View();
    for (auto _ : state)
        Report(state, Measure(
                          [&]
                          {
                              OSV_UpdateSpeed(view, 1.0);
                              return 0.0;
                          },
                          [&]
                          {
                              // The prober keeps moving it back to the start, so it plays for as long as it is let.
                              OSV_Command(view, Command::Play);
                              const Clock::time_point end = Clock::now() + kActivityTime;
                              while (Clock::now() < end && OSV_Question(view, Question::Playing))
                                  std::this_thread::sleep_for(50ms);
                              OSV_Command(view, Command::Stop);
                          }));
}

/// Resizes the view's window as a user drags its corner, to and fro between two sizes.
void Resizing(benchmark::State& state)
{
    Render* view = TheScene().job.View();
    WindowHandle window = nullptr;
    OSV_GetWindowHandle(view, &window);
    const auto resize = [&](int width, int height)
    {
        const std::string command = "xdotool windowsize " + std::to_string(reinterpret_cast<std::uintptr_t>(window)) +
                                    " " + std::to_string(width) + " " + std::to_string(height);
        if (std::system(command.c_str()) != 0)
            throw std::runtime_error("xdotool failed");
    };
    for (auto _ : state)
        Report(state, Measure([&] { return g_position; },
                              [&]
                              {
                                  for (int step = 0; step < 40; ++step)
                                      resize(1200 + 10 * step, 700 + 5 * step);
                                  resize(1600, 900);
                              }));
}

} // namespace

int main(int argc, char** argv)
{
    OSV_InitOpenGL();
    for (const auto& [name, run] : {std::pair{"Cutting", &Cutting},
                                    {"Refining", &Refining},
                                    {"CollisionRun", &CollisionRun},
                                    {"Lucidra", &Lucidra},
                                    {"Playing", &Playing},
                                    {"Resizing", &Resizing}})
        benchmark::RegisterBenchmark(name, run)->Iterations(1)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_scene.reset();
    OSV_TerminateOpenGL();
    return 0;
}
