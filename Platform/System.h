#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Platform
{

/// The value as UTF-8; empty when the variable is not set.
std::string EnvironmentVariable(const char* name);

/// The executable of the process (the host's, not this library).
std::filesystem::path ExecutablePath();

/// Where the user's settings for this computer live: the local application data folder, or XDG_CONFIG_HOME.
/// Empty when there is none.
std::filesystem::path UserSettingsRoot();

/// Where the user's application data lives: APPDATA, and without it XDG_DATA_HOME on Linux. Empty when there is none.
std::filesystem::path UserDataRoot();

/// Text in the system's single-byte code page: the ANSI code page on Windows, Latin-1 elsewhere.
std::u16string DecodeAnsi(std::string_view text);

/// The reverse; characters that the code page lacks become '?'.
std::string EncodeAnsi(std::u16string_view text);

/// Gives the free pages of every arena back to the system, as after the threads that used them have ended. While views
/// work, the allocator keeps its own thresholds: the driver frees and allocates large scratch blocks in every frame,
/// and handing those back to the system each time would fault their pages in again each time. A host that closes views
/// calls this instead, so that it does not grow by a view's working set with every view it opens. glibc gives back the
/// free pages inside every arena and the free top of the main one, but keeps the free top of each thread's arena up to
/// its trim threshold, which it raises to twice the largest mapped block freed so far: a host then grows by steps of a
/// few MiB until each arena that served a view's threads keeps such a top, and no further.
void ReleaseFreeMemory();

/// Stops in the debugger when one is attached, and does nothing otherwise.
void BreakIntoDebugger();

} // namespace Platform
