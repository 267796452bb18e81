#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

/// Whole files. Make the paths with ToPath (Text.h).
namespace Ostrel
{

/// Throws std::runtime_error, "Could not open file" or "Error reading file".
std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path);

/// The text without a byte-order mark and with LF line ends; empty when it cannot be read.
/// A relative path that is not found is tried again beside the host's executable.
std::string ReadTextFile(const std::filesystem::path& path);

/// Milliseconds since 1601-01-01 UTC; 0 on any error.
int64_t GetLastWriteTimeMs(const std::filesystem::path& path);

/// Creates the folders that `file` lies in. True when they exist afterwards.
bool CreateParentDirectories(const std::filesystem::path& file);

} // namespace Ostrel
