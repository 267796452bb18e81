#pragma once

/// A host that calls every export in a seeded random order from several threads, with odd values, and opens and
/// closes views while they work. A watchdog ends the process when a call does not return, printing the seed and each
/// thread's last calls.

#include "tests/stress/OddValues.h"
#include "tests/support/HostWindow.h"
#include "tests/support/TempFolder.h"

#include "Ostrel/Ostrel.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Testing
{

struct RandomHostSettings
{
    uint64_t seed = 1;
    unsigned threads = 4;
    unsigned callsPerThread = 200;
    std::chrono::seconds patience{240}; ///< The longest that one call may take.
    /// Stocks of any resolution. A grid of millions of cells makes single calls take minutes on a software renderer,
    /// which a watchdog cannot tell from a hang; without this, stocks have the coarsest grid.
    bool fineStocks = false;
};

/// What the run saw, for the test to judge.
struct RandomHostOutcome
{
    uint64_t calls = 0;
    uint64_t viewsOpened = 0;
    uint64_t notifications = 0;
    std::chrono::milliseconds closing{0}; ///< How long the busy host's view took to close.
    std::vector<std::string> faults;      ///< Results that no input excuses, with the call that gave them.
};

RandomHostOutcome RunRandomHost(const RandomHostSettings& settings);

/// One view that cuts, plays in a loop, refines, runs collisions, compares and is resized, while `threads` host threads
/// and its listener call every export in a seeded order. A call that its header does not say waits must return within
/// 50 ms, any call within `patience`, and closing within 2 s, leaving no thread behind.
RandomHostOutcome RunBusyHost(const RandomHostSettings& settings);

} // namespace Testing
