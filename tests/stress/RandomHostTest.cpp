#include "tests/stress/RandomHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <span>
#include <string>

namespace Testing
{
namespace
{

using namespace Ostrel;

/// A number from the environment, for runs longer than the test's own.
uint64_t FromEnvironment(const char* name, uint64_t otherwise)
{
    const char* text = std::getenv(name);
    return text && *text ? std::stoull(text) : otherwise;
}

TEST(RandomHost, SurvivesEveryExportCalledAtRandomFromSeveralThreads)
{
    RandomHostSettings settings;
    settings.seed = FromEnvironment("OSTREL_RANDOM_HOST_SEED", 20261228);
    settings.callsPerThread = static_cast<unsigned>(FromEnvironment("OSTREL_RANDOM_HOST_CALLS", 150));
    settings.threads = static_cast<unsigned>(FromEnvironment("OSTREL_RANDOM_HOST_THREADS", 4));
    settings.patience = std::chrono::seconds(FromEnvironment("OSTREL_RANDOM_HOST_PATIENCE", 240));
    settings.fineStocks = FromEnvironment("OSTREL_RANDOM_HOST_FINE_STOCKS", 0) != 0;

    const RandomHostOutcome outcome = RunRandomHost(settings);
    std::cout << "seed " << settings.seed << ": " << outcome.calls << " calls, " << outcome.viewsOpened << " views, "
              << outcome.notifications << " notifications\n";
    EXPECT_EQ(outcome.faults, std::vector<std::string>()) << "seed " << settings.seed;
    EXPECT_EQ(outcome.calls, uint64_t(settings.threads) * settings.callsPerThread);
    EXPECT_GT(outcome.viewsOpened, 0u) << "The run never had a view to call";

    // What the odd calls put in the error list is expected; taking it checks that the list is sound.
    const ErrorArray errors = OSV_GetErrors();
    for (const ErrorRecord& error : std::span(errors.items, errors.count))
        EXPECT_TRUE(error.message && error.file) << "An error without text";
    OSV_DestroyErrors(errors);
}

// Two host threads and the listener call every export at any time against a view that is as busy as it gets; the
// longer run (`ctest -C Long -L long`) sets OSTREL_BUSY_HOST_CALLS and OSTREL_BUSY_HOST_SEED.
TEST(HostAtAnyTime, EveryCallReturnsAsItsHeaderSaysAndClosingEnds)
{
    RandomHostSettings settings;
    settings.seed = FromEnvironment("OSTREL_BUSY_HOST_SEED", 20261229);
    settings.threads = 2;
    settings.callsPerThread = static_cast<unsigned>(FromEnvironment("OSTREL_BUSY_HOST_CALLS", 20));
    settings.patience = std::chrono::seconds(FromEnvironment("OSTREL_BUSY_HOST_PATIENCE", 120));

    const RandomHostOutcome outcome = RunBusyHost(settings);
    std::cout << "seed " << settings.seed << ": " << outcome.calls << " calls, " << outcome.notifications
              << " notifications, closed in " << outcome.closing.count() << " ms\n";
    EXPECT_EQ(outcome.faults, std::vector<std::string>()) << "seed " << settings.seed;
    EXPECT_EQ(outcome.calls, uint64_t(settings.threads) * settings.callsPerThread);
    OSV_DestroyErrors(OSV_GetErrors());
}

} // namespace
} // namespace Testing
