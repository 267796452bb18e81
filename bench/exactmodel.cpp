/// The exact model of the finishing job, once, with the hash of its bytes: a change that is only meant to make it
/// faster must leave the hash as it was.
///
///     bench_exactmodel [MOVES...]
///
/// prints for each number of moves (default 5,000) the triangle count, the hash of the refined mesh, the seconds of
/// the cut and of the exact model, the processor seconds of the exact model, and then every timed scope of the engine,
/// longest first, with the processor time of all threads in it. Built with OSTREL_PROFILE_KERNELS, that includes every
/// kernel under the stage that ran it. Before the scopes come the calls into the driver that the exact model made, by
/// kind, with the time spent in them: dispatches, barriers, waits for the GPU, read-backs, maps, queries of the error
/// flag, buffers allocated and shaders built. They cost something whatever their size, and on a software renderer,
/// which runs a dispatch before it returns, the time in the dispatches is nearly all of the exact model's. Last comes
/// the most buffer storage that one context held at once beyond what it held before the exact model began.

#include "bench/FinishingJob.h"

#include "Quarrix/Source/compute/ScopedGpuTimer.h"
#include "Quarrix/Source/math/ContentHash.h"

#include <glad/gl.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{

using namespace Bench;

/// The calls into the driver that are counted, each through the loader's pointer to it.
enum class Call
{
    Dispatch,
    Barrier,
    Wait,
    ReadBack,
    Map,
    ErrorQuery,
    Allocate,
    Compile,
    Count
};

constexpr size_t kCallKinds = static_cast<size_t>(Call::Count);

struct CallFigures
{
    std::uint64_t calls = 0;
    std::uint64_t nanoseconds = 0;
};

struct CallTally
{
    std::atomic<std::uint64_t> calls{0};
    std::atomic<std::uint64_t> nanoseconds{0};

    /// Adds the time from its making to its end.
    class Clock
    {
    public:
        explicit Clock(CallTally& tally) : m_tally(tally) { m_tally.calls.fetch_add(1, std::memory_order_relaxed); }
        ~Clock()
        {
            const auto elapsed = std::chrono::steady_clock::now() - m_start;
            m_tally.nanoseconds.fetch_add(std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count(),
                                          std::memory_order_relaxed);
        }
        Clock(const Clock&) = delete;
        Clock& operator=(const Clock&) = delete;

    private:
        CallTally& m_tally;
        std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
    };
};

std::array<CallTally, kCallKinds> s_tallies{};

template <auto* Entry, Call Counted, class = std::remove_pointer_t<std::remove_reference_t<decltype(*Entry)>>>
struct CountedEntry;

/// Stands in for the loader's pointer `Entry`: counts and times each call that it forwards to the driver.
template <auto* Entry, Call Counted, class Result, class... Arguments>
struct CountedEntry<Entry, Counted, Result(Arguments...)>
{
    static inline Result (*s_driver)(Arguments...) = nullptr;

    static Result Forward(Arguments... arguments)
    {
        const CallTally::Clock clock(s_tallies[static_cast<size_t>(Counted)]);
        return s_driver(arguments...);
    }

    static void Install()
    {
        if (!s_driver)
            s_driver = std::exchange(*Entry, &Forward);
    }
};

/// The buffer storage of each context, followed through the allocations and deletions that pass the loader. A context
/// is current on one thread at a time, and each of the system's stays on its thread, so threads stand for contexts.
class BufferMemory
{
public:
    static void Install()
    {
        if (s_bufferData)
            return;
        s_bufferData = std::exchange(glad_glBufferData, &BufferData);
        s_deleteBuffers = std::exchange(glad_glDeleteBuffers, &DeleteBuffers);
    }

    /// From now on, peaks are measured from what each context holds now.
    static void StartMeasuring()
    {
        const std::lock_guard lock(s_mutex);
        for (auto& [thread, storage] : s_contexts)
            storage.peak = storage.start = storage.live;
    }

    /// The most that any one context held beyond its start, in bytes.
    static std::int64_t LargestPeak()
    {
        const std::lock_guard lock(s_mutex);
        std::int64_t largest = 0;
        for (const auto& [thread, storage] : s_contexts)
            largest = std::max(largest, storage.peak - storage.start);
        return largest;
    }

private:
    struct Storage
    {
        std::int64_t live = 0; ///< Relative to the first call seen; buffers made before it count only once they change.
        std::int64_t start = 0;
        std::int64_t peak = 0;
    };

    static GLenum BindingOf(GLenum target)
    {
        switch (target)
        {
        case GL_ARRAY_BUFFER: return GL_ARRAY_BUFFER_BINDING;
        case GL_ELEMENT_ARRAY_BUFFER: return GL_ELEMENT_ARRAY_BUFFER_BINDING;
        case GL_COPY_READ_BUFFER: return GL_COPY_READ_BUFFER_BINDING;
        case GL_COPY_WRITE_BUFFER: return GL_COPY_WRITE_BUFFER_BINDING;
        case GL_SHADER_STORAGE_BUFFER: return GL_SHADER_STORAGE_BUFFER_BINDING;
        case GL_UNIFORM_BUFFER: return GL_UNIFORM_BUFFER_BINDING;
        case GL_ATOMIC_COUNTER_BUFFER: return GL_ATOMIC_COUNTER_BUFFER_BINDING;
        case GL_PIXEL_PACK_BUFFER: return GL_PIXEL_PACK_BUFFER_BINDING;
        case GL_PIXEL_UNPACK_BUFFER: return GL_PIXEL_UNPACK_BUFFER_BINDING;
        case GL_DISPATCH_INDIRECT_BUFFER: return GL_DISPATCH_INDIRECT_BUFFER_BINDING;
        case GL_DRAW_INDIRECT_BUFFER: return GL_DRAW_INDIRECT_BUFFER_BINDING;
        case GL_TRANSFORM_FEEDBACK_BUFFER: return GL_TRANSFORM_FEEDBACK_BUFFER_BINDING;
        default: return 0;
        }
    }

    static std::int64_t SizeOfBound(GLenum target)
    {
        GLint64 bytes = 0;
        glGetBufferParameteri64v(target, GL_BUFFER_SIZE, &bytes);
        return bytes;
    }

    static void Change(std::int64_t bytes)
    {
        const std::lock_guard lock(s_mutex);
        Storage& storage = s_contexts[std::this_thread::get_id()];
        storage.live += bytes;
        storage.peak = std::max(storage.peak, storage.live);
    }

    static void GLAD_API_PTR BufferData(GLenum target, GLsizeiptr bytes, const void* data, GLenum usage)
    {
        const std::int64_t before = BindingOf(target) ? SizeOfBound(target) : 0;
        {
            const CallTally::Clock clock(s_tallies[static_cast<size_t>(Call::Allocate)]);
            s_bufferData(target, bytes, data, usage);
        }
        Change(SizeOfBound(target) - before);
    }

    static void GLAD_API_PTR DeleteBuffers(GLsizei count, const GLuint* names)
    {
        std::int64_t freed = 0;
        GLint bound = 0;
        glGetIntegerv(GL_COPY_READ_BUFFER_BINDING, &bound);
        for (GLsizei i = 0; i < count; ++i)
            if (glIsBuffer(names[i]))
            {
                glBindBuffer(GL_COPY_READ_BUFFER, names[i]);
                freed += SizeOfBound(GL_COPY_READ_BUFFER);
            }
        glBindBuffer(GL_COPY_READ_BUFFER, static_cast<GLuint>(bound));
        s_deleteBuffers(count, names);
        Change(-freed);
    }

    static inline PFNGLBUFFERDATAPROC s_bufferData = nullptr;
    static inline PFNGLDELETEBUFFERSPROC s_deleteBuffers = nullptr;
    static inline std::mutex s_mutex;
    static inline std::map<std::thread::id, Storage> s_contexts;
};

/// Once the view's threads have loaded the driver's entry points: they are idle then, between the cut and the exact
/// model, and no later load replaces the pointers that count.
void CountDriverCalls()
{
    CountedEntry<&glad_glDispatchCompute, Call::Dispatch>::Install();
    CountedEntry<&glad_glMemoryBarrier, Call::Barrier>::Install();
    CountedEntry<&glad_glFinish, Call::Wait>::Install();
    CountedEntry<&glad_glClientWaitSync, Call::Wait>::Install();
    CountedEntry<&glad_glGetQueryObjectui64v, Call::Wait>::Install();
    CountedEntry<&glad_glGetBufferSubData, Call::ReadBack>::Install();
    CountedEntry<&glad_glMapBuffer, Call::Map>::Install();
    CountedEntry<&glad_glMapBufferRange, Call::Map>::Install();
    CountedEntry<&glad_glGetError, Call::ErrorQuery>::Install();
    BufferMemory::Install();
    CountedEntry<&glad_glCompileShader, Call::Compile>::Install();
    CountedEntry<&glad_glLinkProgram, Call::Compile>::Install();
}

std::array<CallFigures, kCallKinds> DriverCalls()
{
    std::array<CallFigures, kCallKinds> figures{};
    for (size_t i = 0; i < kCallKinds; ++i)
        figures[i] = {s_tallies[i].calls.load(std::memory_order_relaxed),
                      s_tallies[i].nanoseconds.load(std::memory_order_relaxed)};
    return figures;
}

void PrintDriverCalls(const std::array<CallFigures, kCallKinds>& before,
                      const std::array<CallFigures, kCallKinds>& after)
{
    const auto print = [&](Call call, const char* what)
    {
        const auto i = static_cast<size_t>(call);
        const double milliseconds = 1e-6 * static_cast<double>(after[i].nanoseconds - before[i].nanoseconds);
        std::printf("%10.1f ms %7llu x  driver: %s\n", milliseconds,
                    static_cast<unsigned long long>(after[i].calls - before[i].calls), what);
    };
    print(Call::Dispatch, "dispatches");
    print(Call::Barrier, "barriers");
    print(Call::Wait, "waits for the GPU");
    print(Call::ReadBack, "read-backs");
    print(Call::Map, "maps");
    print(Call::ErrorQuery, "queries of the error flag");
    print(Call::Allocate, "buffers allocated");
    print(Call::Compile, "shaders compiled and programs linked");
}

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
            scopes.push_back(
                {path,
                 {entry.count - start.count, entry.totalMs - start.totalMs, entry.processorMs - start.processorMs}});
    }
    std::ranges::sort(scopes, [](const Scope& a, const Scope& b) { return a.entry.totalMs > b.entry.totalMs; });
    for (const Scope& scope : scopes)
        std::printf("%10.1f ms %10.1f processor ms %7llu x  %s\n", scope.entry.totalMs, scope.entry.processorMs,
                    static_cast<unsigned long long>(scope.entry.count), scope.path.c_str());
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
    CountDriverCalls();
    const auto before = Qrx::GpuTimerTable::Snapshot();
    const auto callsBefore = DriverCalls();
    BufferMemory::StartMeasuring();
    const double processorBefore = ProcessorSeconds();
    const double exact = Seconds([&] { job.BuildExactModel(); });
    const double processor = ProcessorSeconds() - processorBefore;
    const auto callsAfter = DriverCalls();

    const StockMeshResult mesh = OSV_GetRefinedMesh(job.View(), nullptr);
    const std::uint64_t hash = Qrx::HashBytes(mesh.triangles, sizeof(SimTriangle) * mesh.count);
    std::printf("%lld moves: %u triangles, hash %016llx; cut %.3f s, exact model %.3f s (%.1f times the cut), "
                "%.2f processor seconds\n",
                static_cast<long long>(moves), mesh.count, static_cast<unsigned long long>(hash), cut, exact,
                exact / cut, processor);
    PrintDriverCalls(callsBefore, callsAfter);
    std::printf("%10.1f MiB peak of the buffer storage of one context\n",
                static_cast<double>(BufferMemory::LargestPeak()) / (1 << 20));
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
