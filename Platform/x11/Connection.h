#pragma once

#include "Platform/Types.h"

#include <X11/Xlib.h>

#include <cstdint>
#include <memory>
#include <mutex>

namespace Platform::X11
{

struct DisplayCloser
{
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayPointer = std::unique_ptr<Display, DisplayCloser>;

/// A new connection on which requests about a vanished window fail quietly; null without a display.
DisplayPointer OpenDisplay();

/// Holds the library's shared connection, for requests about windows that are not GLFW's. Those still buffered are
/// sent on release.
class Connection
{
public:
    Connection();
    ~Connection();

    /// Null while the window system is not running.
    operator Display*() const { return m_display; }

private:
    std::unique_lock<std::mutex> m_lock;
    Display* m_display;
};

inline Window ToId(WindowHandle window)
{
    return reinterpret_cast<uintptr_t>(window);
}

inline WindowHandle ToHandle(Window id)
{
    return reinterpret_cast<WindowHandle>(id);
}

} // namespace Platform::X11
