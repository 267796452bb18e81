/*
 * Opens a plain X11 window for tests, reads back what reaches it and sends it input. Its own
 * requests go over one display connection that lives as long as the object, while buttons and keys
 * go through the xdotool program on another. Requests that change something therefore end in
 * XSync, so that the server has taken them before a test looks at the result or starts xdotool.
 * Messages and key presses wait in Xlib's event queue until asked for, and then add to totals kept
 * in the object.
 */
#include "tests/support/HostWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <stdexcept>

namespace Testing
{
namespace
{

Window ToId(void* window)
{
    return reinterpret_cast<uintptr_t>(window);
}

/// Returns when the server has handled the input.
void SendInput(const std::string& arguments)
{
    if (std::system(("xdotool " + arguments).c_str()) != 0)
        throw std::runtime_error("xdotool failed");
}

uint64_t Join(long low, long high)
{
    // Xlib hands over 32-bit items as longs, sign-extended where a long has 64 bits. The cast cuts
    // low back to 32 bits: low = -1 with high = 0 gives 0xFFFFFFFF, where without it the upper
    // half would be all ones too.
    return static_cast<uint32_t>(low) | static_cast<uint64_t>(high) << 32;
}

} // namespace

struct HostWindow::Native
{
    Display* display = XOpenDisplay(nullptr);
    Window window = None;
};

HostWindow::HostWindow(int width, int height) : m_native(std::make_unique<Native>())
{
    auto& [display, window] = *m_native;
    if (!display)
        throw std::runtime_error("There is no display");

    // Away from the screen's centre, where the pointer starts; and side by side, so that several can be seen.
    static int windowCount = 0;
    // Alternates between 20 and 1000; the next line falls back to 20 where the window would pass
    // the screen's right edge.
    const int beside = 20 + windowCount++ % 2 * 980;
    const int left = beside + width <= DisplayWidth(display, DefaultScreen(display)) ? beside : 20;
    window = XCreateSimpleWindow(display, DefaultRootWindow(display), left, 20, width, height, 0, 0, 0);
    // Must come before the mapping, or MapNotify would not be reported and the loop below would
    // wait for ever. The key mask is what KeyPresses() depends on.
    XSelectInput(display, window, StructureNotifyMask | KeyPressMask);
    XMapWindow(display, window);
    for (XEvent event{}; event.type != MapNotify;)
        XNextEvent(display, &event);
    XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, 0, 0);
    XSync(display, False);
}

HostWindow::~HostWindow()
{
    // Closing the connection destroys the window as well, so Destroy() need not come first.
    XCloseDisplay(m_native->display);
}

void* HostWindow::Handle() const
{
    return reinterpret_cast<void*>(m_native->window);
}

Picture HostWindow::Capture() const
{
    const auto& [display, window] = *m_native;
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    XImage* image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);

    Picture picture{image->width, image->height, {}};
    for (int y = 0; y < picture.height; ++y)
    {
        for (int x = 0; x < picture.width; ++x)
        {
            const unsigned long pixel = XGetPixel(image, x, y);
            // Red, green, blue for a visual laid out as 0xRRGGBB: 0x336699 gives 0x33, 0x66, 0x99,
            // with no fourth byte.
            for (const int shift : {16, 8, 0})
                picture.pixels.push_back(static_cast<uint8_t>(pixel >> shift));
        }
    }
    XDestroyImage(image);
    return picture;
}

const std::vector<PostedMessage>& HostWindow::Messages()
{
    Display* display = m_native->display;
    XSync(display, False);
    // Takes client messages of every type off the queue, but leaves key presses there for
    // KeyPresses().
    for (XEvent event; XCheckTypedEvent(display, ClientMessage, &event);)
    {
        const long* items = event.xclient.data.l;
        if (event.xclient.message_type == XInternAtom(display, "OSTREL_MESSAGE", False) && event.xclient.format == 32)
            m_messages.push_back({static_cast<uint32_t>(items[0]), Join(items[1], items[2]),
                                  static_cast<int64_t>(Join(items[3], items[4]))});
    }
    return m_messages;
}

int HostWindow::KeyPresses()
{
    XSync(m_native->display, False);
    for (XEvent event; XCheckTypedEvent(m_native->display, KeyPress, &event);)
        ++m_keyPresses;
    return m_keyPresses;
}

void HostWindow::Resize(void* child, int width, int height)
{
    XResizeWindow(m_native->display, m_native->window, width, height);
    XResizeWindow(m_native->display, ToId(child), width, height);
    XSync(m_native->display, False);
}

void HostWindow::RequestClose(void* window)
{
    Display* display = m_native->display;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = ToId(window);
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    XSendEvent(display, ToId(window), False, NoEventMask, &event);
    XSync(display, False);
}

void HostWindow::Destroy()
{
    // Child windows go with it. The connection stays open and m_native keeps the old id, which
    // later requests must not use.
    XDestroyWindow(m_native->display, m_native->window);
    XSync(m_native->display, False);
}

void HostWindow::GiveKeyboard(void* window)
{
    XSetInputFocus(m_native->display, ToId(window), RevertToParent, CurrentTime);
    XSync(m_native->display, False);
}

bool HostWindow::HasKeyboard(void* window) const
{
    Window focus = None;
    int revert = 0;
    XGetInputFocus(m_native->display, &focus, &revert);
    return focus == ToId(window);
}

void HostWindow::MoveMouse(int x, int y)
{
    // Counted from this window's top left corner. Press() passes no position, so the pointer has
    // to be placed first.
    XWarpPointer(m_native->display, None, m_native->window, 0, 0, 0, 0, x, y);
    XSync(m_native->display, False);
}

void HostWindow::Press(Mouse button)
{
    SendInput("mousedown " + std::to_string(static_cast<int>(button)));
}

void HostWindow::Release(Mouse button)
{
    SendInput("mouseup " + std::to_string(static_cast<int>(button)));
}

void HostWindow::PressKey(const std::string& key)
{
    SendInput("keydown " + key);
}

void HostWindow::ReleaseKey(const std::string& key)
{
    SendInput("keyup " + key);
}

} // namespace Testing
