/*
 * Answers questions about the process and its environment on Linux. The folder functions read
 * variables through EnvironmentVariable, which gives an empty string for an unset one, so unset
 * and empty count as the same. Failures give empty paths and are not thrown.
 */
#include "Platform/System.h"
#include "Platform/WindowSystem.h"

#include <csignal>
#include <cstdlib>
#include <fstream>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace Platform
{
namespace
{

/// An XDG base directory: the variable when it is an absolute path, else its default below the home folder.
std::filesystem::path XdgFolder(const char* variable, const char* belowHome)
{
    if (std::filesystem::path folder = EnvironmentVariable(variable); folder.is_absolute())
        return folder;

    const std::filesystem::path home = EnvironmentVariable("HOME");
    return home.is_absolute() ? home / belowHome : std::filesystem::path();
}

bool IsDebuggerAttached()
{
    // TracerPid is the process ID of the tracer, 0 when there is none.
    std::ifstream status("/proc/self/status");
    for (std::string word; status >> word;)
        if (int tracer = 0; word == "TracerPid:" && status >> tracer)
            return tracer != 0;
    return false;
}

} // namespace

std::string EnvironmentVariable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::filesystem::path ExecutablePath()
{
    std::error_code ignored;
    return std::filesystem::read_symlink("/proc/self/exe", ignored);
}

std::filesystem::path UserSettingsRoot()
{
    return XdgFolder("XDG_CONFIG_HOME", ".config");
}

std::filesystem::path UserDataRoot()
{
    // Any non-empty value wins here, even a relative one; the XDG variable must be absolute.
    const std::filesystem::path appData = EnvironmentVariable("APPDATA");
    return appData.empty() ? XdgFolder("XDG_DATA_HOME", ".local/share") : appData;
}

std::u16string DecodeAnsi(std::string_view text)
{
    std::u16string wide;
    // The cast prevents sign extension: byte 0xE9 becomes 0x00E9, not 0xFFE9.
    for (const char byte : text)
        wide += static_cast<unsigned char>(byte);
    return wide;
}

std::string EncodeAnsi(std::u16string_view text)
{
    std::string narrow;
    for (const char16_t character : text)
        narrow += character <= 0xFF ? static_cast<char>(character) : '?';
    return narrow;
}

void WaitServingWindows(const TimedWait& wait)
{
    // X11 has no messages that wait for their receiver.
    constexpr std::chrono::hours kLongWait(1);
    // A false result means only that the hour ran out, so the wait starts again.
    while (!wait(kLongWait))
        continue;
}

void ReleaseFreeMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

void BreakIntoDebugger()
{
    // Without a debugger, SIGTRAP would by default end the process.
    if (IsDebuggerAttached())
        std::raise(SIGTRAP);
}

} // namespace Platform
