#pragma once

#include <chrono>
#include <filesystem>

/// The cache of optimized machine meshes, which another program writes and this one only expires: a folder for each
/// machine below "Machines/OptimizedMeshes" of the data folder, each with a file "timestamp" that starts with the
/// time of writing, in seconds since 1970, as a little-endian i64.
namespace Ostrel
{

/// True for an entry written less than two weeks before `now`, and less than an hour after it.
bool IsCacheEntryFresh(const std::filesystem::path& entry, std::chrono::sys_seconds now);

/// Removes the entries that are not fresh, skipping those that resist. It follows no symbolic link, and does nothing
/// when `dataFolder` is empty.
void CleanOptimizedMeshCache(const std::filesystem::path& dataFolder, std::chrono::sys_seconds now);

/// The same for the process's data folder and the present time.
void CleanOptimizedMeshCache() noexcept;

} // namespace Ostrel
