/*
 * Answers questions about the process's surroundings on Windows, such as folders, environment and
 * ANSI text, and lets a thread wait without stalling those that send messages to its windows.
 * Environment text passes through Win32::Widen and Win32::Narrow, while the two ANSI converters
 * use the system's code page. The path and variable lookups report failure as an empty result, so
 * callers have to test for emptiness.
 */
#include "Platform/System.h"
#include "Platform/WindowSystem.h"

#include "Platform/win32/Win32.h"

#include <array>
#include <knownfolders.h>
#include <shlobj.h>

namespace Platform
{
namespace
{

std::filesystem::path KnownFolder(const KNOWNFOLDERID& folder)
{
    PWSTR path = nullptr;
    std::filesystem::path result;
    if (SUCCEEDED(SHGetKnownFolderPath(folder, KF_FLAG_DEFAULT, nullptr, &path)))
        result = path;
    // The shell allocates the string. It is released after a failure too, where a null pointer
    // does no harm.
    CoTaskMemFree(path);
    return result;
}

/// Whether the calling thread owns windows of the host's kind: not those of GLFW, whose threads handle their messages
/// only under the window system's lock, in their frame loop.
bool OwnsHostWindows()
{
    bool found = false;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM found) -> BOOL
        {
            std::array<wchar_t, 64> name{};
            GetClassNameW(window, name.data(), static_cast<int>(name.size()));
            *reinterpret_cast<bool*>(found) = std::wstring_view(name.data()) != L"GLFW30";
            // Stops at the first window of another class. A thread without windows leaves the
            // result false.
            return !*reinterpret_cast<bool*>(found);
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

} // namespace

std::string EnvironmentVariable(const char* name)
{
    const std::wstring wideName = Win32::Widen(name);
    // The first call counts the terminator and the second does not: "abc" gives 4, then 3. Unset
    // and empty variables both come out as an empty string.
    const DWORD size = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
    if (size == 0)
        return {};
    std::wstring value(size, L'\0');
    value.resize(GetEnvironmentVariableW(wideName.c_str(), value.data(), size));
    return Win32::Narrow(value);
}

std::filesystem::path ExecutablePath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;)
    {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        // A path that does not fit fills the whole buffer, so only a shorter length proves it
        // complete. Otherwise the buffer doubles, from 260 to 520 and so on.
        if (length < path.size())
        {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::filesystem::path UserSettingsRoot()
{
    return KnownFolder(FOLDERID_LocalAppData);
}

std::filesystem::path UserDataRoot()
{
    const std::string appData = EnvironmentVariable("APPDATA");
    return appData.empty() ? std::filesystem::path() : std::filesystem::path(Win32::Widen(appData));
}

std::u16string DecodeAnsi(std::string_view text)
{
    if (text.empty())
        return {};
    // The explicit length keeps a terminator out of the count. The call fails for a length of
    // zero, hence the early return.
    const int size = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::u16string wide(size, u'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), reinterpret_cast<wchar_t*>(wide.data()),
                        size);
    return wide;
}

std::string EncodeAnsi(std::u16string_view text)
{
    if (text.empty())
        return {};
    const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
    const int length = static_cast<int>(text.size());
    const int size = WideCharToMultiByte(CP_ACP, 0, wide, length, nullptr, 0, "?", nullptr);
    std::string narrow(size, '\0');
    WideCharToMultiByte(CP_ACP, 0, wide, length, narrow.data(), size, "?", nullptr);
    return narrow;
}

void WaitServingWindows(const TimedWait& wait)
{
    // Often enough that a sent message costs the view no more than a frame's pace.
    constexpr std::chrono::milliseconds kServingInterval(5);
    constexpr std::chrono::hours kLongWait(1);
    if (!OwnsHostWindows())
    {
        while (!wait(kLongWait))
            continue;
        return;
    }
    // Peeking delivers what other threads have sent, and PM_NOREMOVE leaves posted messages
    // queued. Without it, a thread sending to a window here would block until the wait ends.
    for (MSG message; !wait(kServingInterval);)
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
}

void ReleaseFreeMemory()
{
    // The process heap gives back what it does not need by itself.
}

void BreakIntoDebugger()
{
    // Without a debugger, the breakpoint would be an unhandled exception and end the process.
    if (IsDebuggerPresent())
        DebugBreak();
}

} // namespace Platform
