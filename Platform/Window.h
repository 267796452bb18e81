#pragma once

#include "Platform/Types.h"

#include <bitset>
#include <cstdint>
#include <optional>

/// Operations on windows that may belong to anyone. All of them may be called from any thread while the window system
/// runs, and do nothing, or answer "no", for a window that is gone.
namespace Platform
{

bool WindowExists(WindowHandle window);

Size ClientSize(WindowHandle window);

/// Whether the window is, or lies in, the top-level window that the user is working in.
bool IsInForeground(WindowHandle window);

/// Gives the keyboard to the window.
void MakeForeground(WindowHandle window);

/// The top-level window that contains `window`; the window itself when it is one.
WindowHandle TopLevelWindow(WindowHandle window);

/// Puts a message into the window's queue without waiting for it to be handled. Ostrel/View.h describes its form on
/// X11.
void PostWindowMessage(WindowHandle window, uint32_t message, uint64_t wParam, int64_t lParam);

/// The DPI of the window's monitor as the calling thread sees it; a process that the system scales is told 96.
int MonitorDpi(WindowHandle window);

/// The true DPI of the window's monitor, however the process is scaled; nothing when the system cannot tell.
std::optional<int> TrueMonitorDpi(WindowHandle window);

/// The keys whose state is polled, as opposed to those that arrive as events.
enum class Key
{
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    T,
    S,
    E
};
inline constexpr int kKeyCount = 9;

struct KeyboardState
{
    std::bitset<kKeyCount> down;

    bool IsDown(Key key) const { return down[static_cast<int>(key)]; }
};

/// The keys held for `window`: none while the user is typing into another application.
KeyboardState ReadKeyboard(WindowHandle window);

/// The cursor in the window's client coordinates; it may lie outside the window.
Point CursorPositionIn(WindowHandle window);

/// Whether the button is physically down right now, wherever the cursor is.
bool IsMouseButtonDown(MouseButton button);

} // namespace Platform
