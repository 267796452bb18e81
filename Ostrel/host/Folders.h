#pragma once

#include <filesystem>

namespace Ostrel
{

/// The folder of the host's executable.
std::filesystem::path GetExecutableDirectory();

/// The folder of "setup.bin" and "custom settings.json", created when missing. Empty when the user has no such place.
std::filesystem::path GetSettingsFolder();

/// The folder that holds the machine mesh cache: the host's choice, else "Korva" in the user's application data.
/// Empty when there is neither.
std::filesystem::path GetDataFolder();

/// Chooses the data folder for the whole process; an empty path returns to the default.
void SetDataFolder(const std::filesystem::path& folder);

} // namespace Ostrel
