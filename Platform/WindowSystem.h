#pragma once

#include <mutex>

namespace Platform
{

/// Receives the errors of the window system, on whichever thread ran into them.
using ErrorHandler = void (*)(int code, const char* description);

/// Sets the process-wide error handler; null drops the errors.
void SetErrorHandler(ErrorHandler handler);

/// Hands an error to the handler.
void ReportError(int code, const char* description);

/// Connects to the window system, or counts one more user of it. False when there is no display.
bool StartWindowSystem();

/// Undoes one successful StartWindowSystem; the last one disconnects, and all windows must be gone by then.
void StopWindowSystem();

bool IsWindowSystemRunning();

/// GLFW keeps process-wide state without locking it, so every call but those on a context is made under this lock.
[[nodiscard]] std::unique_lock<std::mutex> LockGlfw();

/// Loads the OpenGL functions for all threads, once after every start. Needs LockGlfw and a current context.
bool LoadGlEntryPoints();

} // namespace Platform
