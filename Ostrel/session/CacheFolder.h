#pragma once

#include <filesystem>

namespace Ostrel
{

/// A folder "KorvaSimData<n>" of its own in the temporary folder, removed with all it holds.
class CacheFolder
{
public:
    /// Takes the first free number by creating the folder, so no two owners share one. Throws when none can be made.
    CacheFolder();
    ~CacheFolder();
    CacheFolder(const CacheFolder&) = delete;
    CacheFolder& operator=(const CacheFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

/// Removes the cache folders that were last written more than 24 hours ago: what crashed processes left behind.
/// Follows no links, and passes over whatever it cannot remove.
void PurgeStaleCacheFolders();

} // namespace Ostrel
