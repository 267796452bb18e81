#include "Ostrel/host/Folders.h"

#include "Platform/System.h"

#include <mutex>

namespace Ostrel
{
namespace
{

std::mutex dataFolderMutex;
std::filesystem::path dataFolderOverride;

} // namespace

std::filesystem::path GetExecutableDirectory()
{
    return Platform::ExecutablePath().parent_path();
}

std::filesystem::path GetSettingsFolder()
{
    const std::filesystem::path root = Platform::UserSettingsRoot();
    if (root.empty())
        return {};

    std::filesystem::path folder = root / "KORVASimulationViewer";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

std::filesystem::path GetDataFolder()
{
    if (const std::lock_guard lock(dataFolderMutex); !dataFolderOverride.empty())
        return dataFolderOverride;

    const std::filesystem::path root = Platform::UserDataRoot();
    return root.empty() ? root : root / "Korva";
}

void SetDataFolder(const std::filesystem::path& folder)
{
    const std::lock_guard lock(dataFolderMutex);
    dataFolderOverride = folder;
}

} // namespace Ostrel
