#include "Platform/x11/Connection.h"

#include "Platform/Backend.h"
#include "Platform/WindowSystem.h"

#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>

#include <X11/Xlibint.h>

namespace Platform
{
namespace
{

// GLX errors, counted from the extension's first one.
constexpr int kGlxBadDrawable = 2;
constexpr int kGlxBadWindow = 12;

std::mutex sharedMutex;
Display* sharedDisplay = nullptr;

/// A host may destroy its window, and ours inside it, at any moment. Xlib's answer to the errors that follow is to end
/// the process, and its error handler belongs to the host; so they are dropped per connection, before they reach it.
void IgnoreVanishedWindows(Display* display)
{
    const auto drop = [](Display*, XErrorEvent*, xError*) -> Bool { return False; };
    for (const int code : {BadWindow, BadDrawable, BadMatch, BadGC})
        XESetWireToError(display, code, drop);

    int opcode = 0;
    int firstEvent = 0;
    int firstError = 0;
    if (!XQueryExtension(display, "GLX", &opcode, &firstEvent, &firstError))
        return;
    for (const int code : {kGlxBadDrawable, kGlxBadWindow})
        XESetWireToError(display, firstError + code, drop);
}

} // namespace

X11::DisplayPointer X11::OpenDisplay()
{
    DisplayPointer display(XOpenDisplay(nullptr));
    if (display)
        IgnoreVanishedWindows(display.get());
    return display;
}

X11::Connection::Connection() : m_lock(sharedMutex), m_display(sharedDisplay) {}

X11::Connection::~Connection()
{
    if (m_display)
        XFlush(m_display);
}

bool Backend::Connect()
{
    const std::lock_guard lock(sharedMutex);
    Display* glfwDisplay = glfwGetX11Display();
    sharedDisplay = glfwDisplay ? X11::OpenDisplay().release() : nullptr;
    if (!sharedDisplay)
    {
        ReportError(GLFW_PLATFORM_ERROR, "X11: Failed to open the display");
        return false;
    }
    IgnoreVanishedWindows(glfwDisplay);
    return true;
}

void Backend::Disconnect()
{
    const std::lock_guard lock(sharedMutex);
    XCloseDisplay(sharedDisplay);
    sharedDisplay = nullptr;
}

WindowHandle Backend::NativeHandle(GLFWwindow* window)
{
    return X11::ToHandle(glfwGetX11Window(window));
}

void Backend::SetParent(GLFWwindow* window, WindowHandle parent)
{
    Display* display = glfwGetX11Display();
    XReparentWindow(display, glfwGetX11Window(window), X11::ToId(parent), 0, 0);
    XSync(display, False);
}

void Backend::Detach(GLFWwindow* window)
{
    glfwHideWindow(window);
    Display* display = glfwGetX11Display();
    XReparentWindow(display, glfwGetX11Window(window), DefaultRootWindow(display), 0, 0);
    XSync(display, False);
}

void Backend::AttachUnseen(GLFWwindow* window, WindowHandle host)
{
    // Only a mapped window can have the keyboard, so it is mapped where its parent clips all of it.
    constexpr int kFarOutside = -30000;
    Display* display = glfwGetX11Display();
    XReparentWindow(display, glfwGetX11Window(window), X11::ToId(host), kFarOutside, kFarOutside);
    XMapWindow(display, glfwGetX11Window(window));
    XSync(display, False);
}

void Backend::FocusChild(GLFWwindow* window)
{
    // GLFW would ask the window manager, which knows only top-level windows.
    Display* display = glfwGetX11Display();
    XSetInputFocus(display, glfwGetX11Window(window), RevertToParent, CurrentTime);
    OnChildFocusChanged(window);
}

void Backend::OnChildFocusChanged(GLFWwindow* window)
{
    // Keys meant for the host go to whichever of its children is under the pointer, if that one listens for them.
    constexpr long kKeyEvents = KeyPressMask | KeyReleaseMask;
    Display* display = glfwGetX11Display();
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, glfwGetX11Window(window), &attributes))
        return;

    const long keyEvents = glfwGetWindowAttrib(window, GLFW_FOCUSED) ? kKeyEvents : NoEventMask;
    XSelectInput(display, glfwGetX11Window(window), (attributes.your_event_mask & ~kKeyEvents) | keyEvents);
    XFlush(display);
}

} // namespace Platform
