/*
 * Claims a numbered folder in the temporary directory for each owner and removes it when the owner
 * is destroyed. The purge finds folders whose destructor never ran by their name prefix and their
 * age alone, so a running owner keeps its folder only while that was written within the idle time.
 */
#include "Ostrel/session/CacheFolder.h"

#include <chrono>
#include <string>

namespace Ostrel
{
namespace
{

namespace fs = std::filesystem;

constexpr auto kLongestIdleTime = std::chrono::hours(24);

fs::path Prefix()
{
    return "KorvaSimData";
}

bool IsStaleCacheFolder(const fs::directory_entry& entry)
{
    std::error_code error;
    // symlink_status looks at the entry itself, so a link to a folder is not taken for a folder.
    if (!entry.path().filename().native().starts_with(Prefix().native()) ||
        !fs::is_directory(entry.symlink_status(error)))
        return false;
    const fs::file_time_type written = entry.last_write_time(error);
    // On failure last_write_time gives the earliest possible time, which would pass for stale, so
    // the error is tested first.
    return !error && written < fs::file_time_type::clock::now() - kLongestIdleTime;
}

} // namespace

CacheFolder::CacheFolder()
{
    for (std::uint64_t number = 1;; ++number)
    {
        m_path = fs::temp_directory_path() / (Prefix() += std::to_string(number));
        std::error_code error;
        // For a folder that already exists this gives false without an error, and the loop tries
        // the next number.
        if (fs::create_directory(m_path, error))
            break;
        if (error && error != std::errc::file_exists)
            throw fs::filesystem_error("Could not create a cache folder", m_path, error);
    }

    std::error_code unsupported;
    fs::permissions(m_path, fs::perms::owner_all, unsupported);
}

CacheFolder::~CacheFolder()
{
    std::error_code leftForALaterPurge;
    // The overload with an error code does not throw for file system errors, which in a destructor
    // would end the program.
    fs::remove_all(m_path, leftForALaterPurge);
}

void PurgeStaleCacheFolders()
{
    std::error_code error;
    const fs::path temporary = fs::temp_directory_path(error);
    if (error)
        return;

    for (fs::directory_iterator entry(temporary, error), end; !error && entry != end; entry.increment(error))
    {
        std::error_code inUse;
        if (IsStaleCacheFolder(*entry))
            fs::remove_all(entry->path(), inUse);
    }
}

} // namespace Ostrel
