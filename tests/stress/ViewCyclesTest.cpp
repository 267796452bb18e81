// A host that opens, uses and closes views all day must not grow.

#include "tests/support/StockScene.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <fstream>
#include <iostream>
#include <numbers>
#include <sstream>
#include <string>
#include <tuple>

namespace Testing
{
namespace
{

constexpr int kCycles = 50;
/// Caches, the driver's compiled shaders and the thread pools fill up in the first cycles.
constexpr int kWarmUpCycles = 10;
/// What the heap may hold beyond the warm-up. The driver's dispatch library keeps a few KiB for each window it made;
/// a cycle's stock grid and meshes alone take many times as much.
constexpr size_t kHeapSlack = 1 << 20;
/// What the resident size may grow beyond the warm-up, in KiB. Were the free memory that closed views' threads leave in
/// their arenas kept, 40 cycles would add some 130 MiB; given back, they add 1 to 2 MiB.
constexpr int64_t kResidentSlack = 16 << 10;
/// The allocator's thresholds for this process, in bytes: blocks are mapped on their own only from the largest size to
/// which glibc raises that threshold by itself, and an arena gives back a free top from glibc's first trim threshold.
constexpr int kMappedBlockSize = 32 << 20;
constexpr int kKeptFreeTop = 128 << 10;

/// A field of /proc/self/status, such as "VmRSS" in KiB or "Threads".
int64_t ProcessStatus(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
    {
        if (line.starts_with(field + ":"))
            return std::stoll(line.substr(field.size() + 1));
    }
    ADD_FAILURE() << "No " << field << " in the process status";
    return 0;
}

/// The bytes that the allocator has handed out and not been given back, in all its arenas. Unlike the resident size,
/// this does not count what it keeps for later.
size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

/// Keeps the allocator's own retention out of the resident size. glibc keeps the free top of each thread's arena up to
/// its trim threshold, which it raises to twice the largest mapped block freed so far (the driver's and the stock's
/// blocks of a few MiB), and trimming the arenas when a view closes does not reach those tops. Which arenas the next
/// view's threads take depends on the order in which threads start and end, so under load one arena after another
/// comes to keep such a top, and the resident size rises by steps of a few MiB towards the number of arenas times that
/// threshold, whatever the library frees. With the thresholds fixed, what stays resident is what the process holds
/// and what free memory closing a view leaves in the arenas, which is what the library answers for.
void FixTheAllocatorThresholds()
{
    ASSERT_EQ(mallopt(M_MMAP_THRESHOLD, kMappedBlockSize), 1);
    ASSERT_EQ(mallopt(M_TRIM_THRESHOLD, kKeptFreeTop), 1);
}

/// Opens a view, cuts a slot in a block, refines the result and closes the view again.
void RunOneCycle()
{
    StockScene scene;
    scene.Set(HostTools{FlatMill(3, 20)});
    scene.Set(ToolpathBuilder().Tool("T1", {-15, 0, 5}).Feed({-15, 0, -3}).Feed({15, 0, -3}).Feed({15, 0, 5}));
    scene.Set(BoxStock({-20, -10, -10}, {20, 10, 0}));
    scene.CutTo(1.0);
    const ReturnedMesh refined = scene.Refined();
    ASSERT_TRUE(refined.IsClosed());
    // The slot of 30 x 6 x 3 with its round ends is gone from the block.
    EXPECT_NEAR(refined.Volume(), 40.0 * 20 * 10 - 3.0 * (30 * 6 + std::numbers::pi * 9), 30.0);
}

TEST(ViewCycles, FiftyCyclesOfCreateCutRefineAndCloseLeaveTheHeapResidentSizeAndThreadsFlat)
{
    FixTheAllocatorThresholds();
    size_t warmHeap = 0;
    int64_t warmThreads = 0, warmResident = 0;
    std::ostringstream history;
    for (int cycle = 1; cycle <= kCycles; ++cycle)
    {
        RunOneCycle();
        const int64_t threads = ProcessStatus("Threads");
        history << ' ' << HeapInUse() / 1024 << "/" << ProcessStatus("VmRSS") << "/" << threads;
        if (cycle == kWarmUpCycles)
            std::tie(warmHeap, warmThreads, warmResident) = std::tuple(HeapInUse(), threads, ProcessStatus("VmRSS"));
        if (cycle > kWarmUpCycles)
        {
            ASSERT_EQ(threads, warmThreads) << "after cycle " << cycle << ":" << history.str();
        }
    }
    EXPECT_LE(HeapInUse(), warmHeap + kHeapSlack) << "heap KiB/RSS KiB/threads after each cycle:" << history.str();
    EXPECT_LE(ProcessStatus("VmRSS"), warmResident + kResidentSlack) << "heap KiB/RSS KiB/threads:" << history.str();
    std::cout << "heap KiB/RSS KiB/threads after each cycle:" << history.str() << "\n";
}

} // namespace
} // namespace Testing
