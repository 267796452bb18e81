/*
 * Fills temporary folders with cache entries, runs the clean-up at a fixed time and checks what is
 * left on disk. An entry is a subfolder whose age comes from its timestamp file, and one without a
 * stamp is removed.
 */
#include "Ostrel/machine/OptimizedMeshCache.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <limits>

namespace Ostrel
{
namespace
{

namespace fs = std::filesystem;

constexpr int64_t kNow = 1'800'000'000;
constexpr int64_t kHour = 3600;
constexpr std::chrono::sys_seconds kNowPoint{std::chrono::seconds(kNow)};
const fs::path kCache = "Machines/OptimizedMeshes";

// The stamp is the raw eight bytes of the number in the machine's byte order, not text.
std::string Stamp(int64_t seconds)
{
    return {reinterpret_cast<const char*>(&seconds), sizeof seconds};
}

TEST(OptimizedMeshCache, KeepsOnlyEntriesOfTheLastTwoWeeks)
{
    // Two weeks are 336 hours: an entry of exactly that age goes, one a second younger stays.
    // Stamps less than an hour ahead are accepted, and bytes after the eighth are ignored. An age
    // cut to 32 bits would make kHour << 32 look like 0, and subtracting the smallest int64_t
    // would overflow.
    const std::pair<std::string, bool> stampsThatStay[] = {
        {Stamp(kNow - 335 * kHour), true},    {Stamp(kNow - 336 * kHour + 1) + "more", true},
        {Stamp(kNow - 336 * kHour), false},   {Stamp(kNow + kHour / 2), true},
        {Stamp(kNow + kHour), false},         {Stamp(kNow).substr(0, 7), false},
        {Stamp(kNow + (kHour << 32)), false}, {Stamp(std::numeric_limits<int64_t>::min()), false},
    };
    const Testing::TempFolder data;
    for (size_t i = 0; i < std::size(stampsThatStay); ++i)
        data.Write(kCache / std::to_string(i) / "timestamp", stampsThatStay[i].first);
    data.Write(kCache / "unstamped/deep/mesh", "");
    data.Write(kCache / "file", "");

    CleanOptimizedMeshCache(data.Path(), kNowPoint);

    for (size_t i = 0; i < std::size(stampsThatStay); ++i)
        EXPECT_EQ(fs::exists(data / kCache / std::to_string(i)), stampsThatStay[i].second) << i;
    EXPECT_FALSE(fs::exists(data / kCache / "unstamped"));
    EXPECT_TRUE(fs::exists(data / kCache / "file"));
}

TEST(OptimizedMeshCache, NeverReachesBeyondItsOwnFolder)
{
    const Testing::TempFolder data, elsewhere;
    // This entry has no timestamp, so any clean-up that got as far as this folder would delete it.
    const fs::path precious = elsewhere.Write(kCache / "entry/precious", "");

    data.Write(kCache / "stale/mesh", "");
    fs::create_directory_symlink(precious.parent_path(), data / kCache / "linked entry");
    fs::create_directory_symlink(precious.parent_path(), data / kCache / "stale/link");
    CleanOptimizedMeshCache(data.Path(), kNowPoint);
    EXPECT_FALSE(fs::exists(data / kCache / "stale"));

    fs::remove_all(data / kCache);
    // Now the cache folder itself is the link.
    fs::create_directory_symlink(elsewhere / kCache, data / kCache);
    CleanOptimizedMeshCache(data.Path(), kNowPoint);

    const fs::path workingFolder = fs::current_path();
    // With an empty data folder the cache path would be relative and lead into the working folder,
    // hence the switch. The working folder belongs to the whole process and has to be put back.
    fs::current_path(elsewhere.Path());
    CleanOptimizedMeshCache({}, kNowPoint);
    fs::current_path(workingFolder);

    EXPECT_TRUE(fs::exists(precious));
}

} // namespace
} // namespace Ostrel
