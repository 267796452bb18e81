#pragma once

#include <chrono>
#include <functional>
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

/// A wait that gives up after the time it is given, and says whether what it waits for has come.
using TimedWait = std::function<bool(std::chrono::milliseconds)>;

/// Repeats `wait` until what it waits for has come. A thread that waits for a view may own the window that the view is
/// embedded in; on Windows the view's thread then sends that window messages (focus, activation, erasing) and waits
/// for them to be handled, so a thread with windows handles the messages sent to them between waits. Posted messages
/// stay in its queue.
void WaitServingWindows(const TimedWait& wait);

/// Loads the OpenGL functions for all threads, once after every start. Needs LockGlfw and a current context.
bool LoadGlEntryPoints();

} // namespace Platform
