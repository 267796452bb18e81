/// Making OpenGL contexts. The window system must have been started.
#pragma once

#include <glad/gl.h>

#include <cstddef>
#include <memory>

namespace Platform
{
class GlWindow;
}

namespace Qrx
{

/// The largest storage block that the current context promises, in bytes, and at most INT32_MAX: the one limit that
/// every buffer a shader addresses is held to.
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

private:
    void Destroy();

    Platform::GlWindow* m_previous;
    std::unique_ptr<Platform::GlWindow> m_window;
};

} // namespace Qrx
