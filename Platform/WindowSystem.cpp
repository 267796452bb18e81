/*
 * Counts the users of GLFW in this process. The first start brings up GLFW and the backend, the
 * last stop takes both down, and the calls between only move the count. The running check reads
 * the atomic count without the lock.
 */
#include "Platform/WindowSystem.h"

#include "Platform/Backend.h"

#include <glad/gl.h>

#include <GLFW/glfw3.h>

#include <atomic>

namespace Platform
{
namespace
{

std::atomic<ErrorHandler> errorHandler = nullptr;
std::atomic<unsigned> useCount = 0;
bool glLoaded = false;

bool Connect()
{
    glfwSetErrorCallback(ReportError);
    if (!glfwInit())
        return false;
    if (Backend::Connect())
        return true;

    // GLFW is already up here and must be undone; the count stays at zero, so the next start tries
    // again.
    glfwTerminate();
    return false;
}

} // namespace

void SetErrorHandler(ErrorHandler handler)
{
    errorHandler = handler;
}

void ReportError(int code, const char* description)
{
    if (const ErrorHandler handler = errorHandler)
        handler(code, description);
}

bool StartWindowSystem()
{
    const auto lock = LockGlfw();
    if (useCount == 0 && !Connect())
        return false;

    ++useCount;
    return true;
}

void StopWindowSystem()
{
    const auto lock = LockGlfw();
    // A stop without a start is ignored, as the unsigned count would wrap.
    if (useCount == 0 || --useCount > 0)
        return;

    Backend::Disconnect();
    glfwTerminate();
    glLoaded = false; // The driver was unloaded with GLFW.
}

bool IsWindowSystemRunning()
{
    return useCount > 0;
}

std::unique_lock<std::mutex> LockGlfw()
{
    static std::mutex mutex;
    return std::unique_lock(mutex);
}

bool LoadGlEntryPoints()
{
    glLoaded = glLoaded || gladLoadGL(glfwGetProcAddress) != 0;
    return glLoaded;
}

} // namespace Platform
