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

/// Makes the allocator give a large block back to the system when it is freed. Each view works on threads of its own,
/// which the allocator serves from arenas of their own; glibc, left alone, raises the size from which it maps a block
/// to the largest block freed so far (up to 32 MiB) and keeps up to twice that free in every arena, so that a host
/// that opens and closes views grows by most of a view's working set each time. Leaves a host's own tuning of the
/// allocator in the environment alone, and does nothing where the allocator needs no help.
void ReturnLargeFreedBlocksToTheSystem();

/// Gives the free pages of every arena back to the system, as after the threads that used them have ended.
void ReleaseFreeMemory();

/// Stops in the debugger when one is attached, and does nothing otherwise.
void BreakIntoDebugger();

} // namespace Platform
