/*
 * Answers window, keyboard and pointer queries through Xlib and posts messages to windows. The
 * public functions work through a local Connection, and where it tests false they give a neutral
 * answer: no size, no keys, 96 DPI. Focus is judged by top-level window: FindTopLevel climbs from
 * both the focused window and the one asked about, and HasKeyboard compares where they end.
 * ReadKeyboard relies on that to report keys only to the window that has the keyboard.
 */
#include "Platform/Window.h"

#include "Platform/x11/Connection.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <array>
#include <cmath>
#include <cstdlib>

namespace Platform
{
namespace
{

using X11::Connection;
using X11::ToId;

constexpr int kDefaultDpi = 96;
// A receiver must intern this same name to recognise the events of PostWindowMessage.
constexpr const char* kMessageAtom = "OSTREL_MESSAGE";

// ReadKeyboard uses the index here as the index into the key state, so the order must match the
// numbering of the keys.
constexpr std::array<KeySym, kKeyCount> kKeySymbols{XK_Shift_L, XK_Shift_R, XK_Control_L, XK_Control_R, XK_Alt_L,
                                                    XK_Alt_R,   XK_t,       XK_s,         XK_e};
// Indexed by the value of MouseButton. X counts the middle button as 2 and the right one as 3,
// hence the swapped order.
constexpr std::array<unsigned, kMouseButtonCount> kButtonMasks{Button1Mask, Button3Mask, Button2Mask};

std::optional<Size> QuerySize(WindowHandle window)
{
    const Connection display;
    Window root = None;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (!display || !XGetGeometry(display, ToId(window), &root, &x, &y, &width, &height, &border, &depth))
        return std::nullopt;
    return Size{static_cast<int>(width), static_cast<int>(height)};
}

/// None for a child of the root and for a window that is gone.
Window ParentBelowRoot(Display* display, Window window)
{
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return None;
    // Xlib allocates the list of children even though only the parent is wanted.
    XFree(children);
    return parent == root ? None : parent;
}

/// The window manager marks the windows that it manages; what lies above them is its own decoration.
bool IsManaged(Display* display, Window window)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    // A length of 0 fetches no data. The type alone answers the question, since it stays None when
    // the property does not exist.
    XGetWindowProperty(display, window, XInternAtom(display, "WM_STATE", False), 0, 0, False, AnyPropertyType, &type,
                       &format, &count, &remaining, &data);
    XFree(data);
    return type != None;
}

Window FindTopLevel(Display* display, Window window)
{
    // For a child E in a managed window M inside a frame F, the climb stops at M and never reaches
    // F. With no managed window on the way, it ends at the child of the root.
    while (!IsManaged(display, window))
    {
        const Window parent = ParentBelowRoot(display, window);
        if (parent == None)
            break;
        window = parent;
    }
    return window;
}

struct Pointer
{
    // Relative to the window that was queried; `child` is its direct child under the pointer, if
    // any.
    Point position;
    Window child = None;
    unsigned buttons = 0;
};

Pointer QueryPointer(Display* display, Window window)
{
    Pointer pointer;
    Window root = None;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    XQueryPointer(display, window, &root, &pointer.child, &rootX, &rootY, &x, &y, &pointer.buttons);
    pointer.position = {static_cast<double>(x), static_cast<double>(y)};
    return pointer;
}

bool HasKeyboard(Display* display, Window window)
{
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);

    // Without a window manager the keyboard follows the pointer.
    if (focus == PointerRoot || focus == DefaultRootWindow(display))
        focus = QueryPointer(display, DefaultRootWindow(display)).child;
    // Comparing top levels lets the focus sit in any child, or in the host window around an
    // embedded one.
    return focus != None && FindTopLevel(display, focus) == FindTopLevel(display, window);
}

} // namespace

bool WindowExists(WindowHandle window)
{
    return QuerySize(window).has_value();
}

Size ClientSize(WindowHandle window)
{
    return QuerySize(window).value_or(Size{});
}

bool IsInForeground(WindowHandle window)
{
    const Connection display;
    return display && window && HasKeyboard(display, ToId(window));
}

void MakeForeground(WindowHandle window)
{
    if (const Connection display; display && window)
        XSetInputFocus(display, ToId(window), RevertToParent, CurrentTime);
}

WindowHandle TopLevelWindow(WindowHandle window)
{
    const Connection display;
    return display && window ? X11::ToHandle(FindTopLevel(display, ToId(window))) : nullptr;
}

void PostWindowMessage(WindowHandle window, uint32_t message, uint64_t wParam, int64_t lParam)
{
    const Connection display;
    if (!display || !window)
        return;

    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = ToId(window);
    event.xclient.message_type = XInternAtom(display, kMessageAtom, False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = message;
    // Format 32 transmits only 32 bits of each element, even where long has 64, so both parameters
    // travel as halves, the low one first. A wParam of 0x100000002 is sent as 2 and 1; an lParam
    // of -1 as 0xFFFFFFFF twice.
    event.xclient.data.l[1] = static_cast<uint32_t>(wParam);
    event.xclient.data.l[2] = static_cast<uint32_t>(wParam >> 32);
    event.xclient.data.l[3] = static_cast<uint32_t>(lParam);
    event.xclient.data.l[4] = static_cast<uint32_t>(lParam >> 32);

    // Without an event mask the event goes to the client that created the window.
    XSendEvent(display, ToId(window), False, NoEventMask, &event);

    // The message is in the queue when this returns, so a host finds it after the call that caused it.
    XSync(display, False);
}

int MonitorDpi(WindowHandle)
{
    // X11 scales nothing and has one DPI for all monitors, which desktops publish as this resource.
    const Connection display;
    const char* resource = display ? XGetDefault(display, "Xft", "dpi") : nullptr;
    // The string belongs to Xlib and must not be freed. Text that is no number gives 0 and so the
    // default: "144" yields 144, "abc" yields 96.
    const int dpi = resource ? std::atoi(resource) : 0;
    return dpi > 0 ? dpi : kDefaultDpi;
}

std::optional<int> TrueMonitorDpi(WindowHandle window)
{
    return MonitorDpi(window);
}

KeyboardState ReadKeyboard(WindowHandle window)
{
    const Connection display;
    if (!display || !window)
        return {};

    std::array<char, 32> keymap{};
    XQueryKeymap(display, keymap.data());

    KeyboardState state;
    for (int key = 0; key < kKeyCount; ++key)
    {
        // The code is 0 when no key of the current layout produces the symbol; such a key counts
        // as up.
        const KeyCode code = XKeysymToKeycode(display, kKeySymbols[key]);
        // The key map has one bit for each of 256 key codes: code 50 is bit 2 of byte 6.
        state.down[key] = code != 0 && (keymap[code / 8] >> (code % 8) & 1);
    }
    // Testing for a pressed key first saves the focus queries in the usual case that none is down.
    return state.down.any() && HasKeyboard(display, ToId(window)) ? state : KeyboardState{};
}

Point CursorPositionIn(WindowHandle window)
{
    const Connection display;
    return display ? QueryPointer(display, ToId(window)).position : Point{};
}

bool IsMouseButtonDown(MouseButton button)
{
    // The button state is the same whichever window is asked, so the root serves.
    const Connection display;
    return display &&
           (QueryPointer(display, XDefaultRootWindow(display)).buttons & kButtonMasks[static_cast<int>(button)]) != 0;
}

} // namespace Platform
