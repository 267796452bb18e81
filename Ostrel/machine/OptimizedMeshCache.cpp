/*
 * Expires cached mesh folders by the time stamp that each contains. The clean-up lists the stale
 * entries first and deletes them after the listing, so that the directory does not change while it
 * is iterated. The overload without arguments supplies the data folder and the clock, and lets no
 * standard exception out.
 */
#include "Ostrel/machine/OptimizedMeshCache.h"

#include "Ostrel/host/Folders.h"

#include <cstdint>
#include <fstream>
#include <vector>

namespace Ostrel
{
namespace
{

namespace fs = std::filesystem;

constexpr std::chrono::hours kLifetime{14 * 24};
constexpr std::chrono::hours kClockSkew{1};

bool IsRealFolder(const fs::path& path)
{
    // The status is that of a link itself, so a link to a folder does not count, nor does a path
    // that cannot be queried.
    std::error_code ignored;
    return fs::is_directory(fs::symlink_status(path, ignored));
}

} // namespace

bool IsCacheEntryFresh(const fs::path& entry, std::chrono::sys_seconds now)
{
    int64_t seconds = 0;
    // A missing stamp, or one shorter than eight bytes, makes the entry stale.
    if (!std::ifstream(entry / "timestamp", std::ios::binary).read(reinterpret_cast<char*>(&seconds), sizeof seconds))
        return false;

    // The stamp may be anything, so it is compared but never computed with.
    const std::chrono::sys_seconds stamp{std::chrono::seconds(seconds)};
    return stamp > now - kLifetime && stamp < now + kClockSkew;
}

void CleanOptimizedMeshCache(const fs::path& dataFolder, std::chrono::sys_seconds now)
{
    const fs::path cache = dataFolder / "Machines" / "OptimizedMeshes";
    // An empty data folder would make the path relative to the working directory.
    if (dataFolder.empty() || !IsRealFolder(cache.parent_path()) || !IsRealFolder(cache))
        return;

    std::error_code error;
    std::vector<fs::path> stale;
    for (fs::directory_iterator entry(cache, error), end; !error && entry != end; entry.increment(error))
        if (IsRealFolder(entry->path()) && !IsCacheEntryFresh(entry->path(), now))
            stale.push_back(entry->path());

    for (const fs::path& entry : stale)
        fs::remove_all(entry, error);
}

void CleanOptimizedMeshCache() noexcept
{
    try
    {
        CleanOptimizedMeshCache(GetDataFolder(),
                                std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()));
    }
    catch (const std::exception&)
    {
        // Housekeeping must not disturb the closing of a view; a later close will try again.
    }
}

} // namespace Ostrel
