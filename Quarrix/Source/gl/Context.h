/// Making OpenGL contexts. GLFW must have been initialised.
#pragma once

#include <glad/gl.h>

#include <cstddef>
#include <mutex>

struct GLFWwindow;

namespace Qrx
{

/// Held around every creation and destruction of a window and every poll for events: GLFW's window list and hints are
/// process-wide, and several threads use them.
std::recursive_mutex& GlfwMutex();

/// True when the environment variable OSTREL_GL_DEBUG is set, as it is in the tests. Contexts then check every call
/// and print what they refuse, instead of being no-error contexts.
bool UsesDebugContexts();

/// Resets GLFW's window hints and asks for an OpenGL 4.3 core context. Hold GlfwMutex until the window is made.
void SetContextHints();

/// Prepares the context that was just made current; the first call loads the GL entry points for the process.
/// False when the context is older than OpenGL 4.3.
bool LoadOpenGL();

/// The largest storage block that the current context promises, in bytes.
std::size_t MaxStorageBlockSize();

/// A context without a visible window, current on the constructing thread for as long as it lives.
/// It shares nothing with other contexts. Destroy the GL objects made in it first; it releases its programs itself.
class HiddenContext
{
public:
    explicit HiddenContext(const char* title = "");
    ~HiddenContext();
    HiddenContext(const HiddenContext&) = delete;
    HiddenContext& operator=(const HiddenContext&) = delete;

    /// False when no OpenGL 4.3 context could be had.
    explicit operator bool() const { return m_window != nullptr; }
    GLFWwindow* Window() const { return m_window; }

private:
    void Destroy();

    GLFWwindow* m_window = nullptr;
    GLFWwindow* m_previous = nullptr;
};

} // namespace Qrx
