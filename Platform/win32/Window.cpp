/*
 * Answers questions about windows, monitors and input devices on Windows, for windows that may
 * belong to another thread or to the host. Most queries go straight to the system and keep nothing
 * between calls; the one lasting state is the table of display functions, filled on first use.
 * Null or vanished windows generally lead to an empty or default result instead of an error.
 */
#include "Platform/Window.h"

#include "Platform/win32/Win32.h"

#include <array>

namespace Platform
{
namespace
{

using Win32::ToHwnd;

constexpr int kDefaultDpi = 96;
// The top bit of GetAsyncKeyState's result says that the key is down now. The other bits must be
// masked off, as the lowest can be set by an earlier press.
constexpr SHORT kDownNow = static_cast<SHORT>(0x8000);

// Indexed by key number, so the order must match the keys' numbering. Letter keys have their
// capital's character code.
constexpr std::array<int, kKeyCount> kVirtualKeys{VK_LSHIFT, VK_RSHIFT, VK_LCONTROL, VK_RCONTROL, VK_LMENU,
                                                  VK_RMENU,  'T',       'S',         'E'};
constexpr std::array<int, kMouseButtonCount> kButtonKeys{VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};

/// The display functions that older systems lack, looked up once.
struct DisplayFunctions
{
    using GetDpiForMonitor = HRESULT WINAPI(HMONITOR, int type, UINT* x, UINT* y);
    using SetThreadDpiAwarenessContext = HANDLE WINAPI(HANDLE);

    static constexpr int kEffectiveDpi = 0;
    /// Per-monitor awareness, second version: the process sees every monitor's own DPI.
    static inline const HANDLE kPerMonitorAware = reinterpret_cast<HANDLE>(-4);

    DisplayFunctions()
    {
        // Kept loaded for the life of the process, as the functions are.
        HMODULE shcore = LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        // FindFunction passes a missing library on as null, so both pointers may stay null and
        // need a test before each call.
        getDpiForMonitor = Win32::FindFunction<GetDpiForMonitor>(shcore, "GetDpiForMonitor");
        setThreadDpiAwarenessContext = Win32::FindFunction<SetThreadDpiAwarenessContext>(
            GetModuleHandleW(L"user32.dll"), "SetThreadDpiAwarenessContext");
    }

    GetDpiForMonitor* getDpiForMonitor = nullptr;
    SetThreadDpiAwarenessContext* setThreadDpiAwarenessContext = nullptr;
};

const DisplayFunctions& Display()
{
    // Initialised once even when several threads arrive together.
    static const DisplayFunctions functions;
    return functions;
}

} // namespace

bool WindowExists(WindowHandle window)
{
    return window && IsWindow(ToHwnd(window));
}

Size ClientSize(WindowHandle window)
{
    RECT rectangle{};
    if (!window || !GetClientRect(ToHwnd(window), &rectangle))
        return {};
    return {rectangle.right - rectangle.left, rectangle.bottom - rectangle.top};
}

bool IsInForeground(WindowHandle window)
{
    HWND foreground = GetForegroundWindow();
    // The foreground window is a top-level one, so a child is compared through its root. There may
    // be no foreground window at all, for instance while activation changes.
    return window && foreground && foreground == GetAncestor(ToHwnd(window), GA_ROOT);
}

void MakeForeground(WindowHandle window)
{
    if (!window)
        return;
    // Within the top-level window, the keyboard goes to the window itself. A thread may give it to a window of another
    // thread's only when their input is joined, as it is for a child window and its parent.
    HWND native = ToHwnd(window);
    // Activation can move the keyboard focus itself, so the focus is set after it.
    SetForegroundWindow(GetAncestor(native, GA_ROOT));
    SetFocus(native);
}

WindowHandle TopLevelWindow(WindowHandle window)
{
    return window ? GetAncestor(ToHwnd(window), GA_ROOT) : nullptr;
}

void PostWindowMessage(WindowHandle window, uint32_t message, uint64_t wParam, int64_t lParam)
{
    // With a null window, PostMessageW would post to the calling thread's own queue instead.
    if (window)
        PostMessageW(ToHwnd(window), message, static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam));
}

int MonitorDpi(WindowHandle window)
{
    const DisplayFunctions& display = Display();
    UINT x = 0;
    UINT y = 0;
    if (display.getDpiForMonitor &&
        SUCCEEDED(display.getDpiForMonitor(MonitorFromWindow(ToHwnd(window), MONITOR_DEFAULTTONEAREST),
                                           DisplayFunctions::kEffectiveDpi, &x, &y)) &&
        x > 0)
        return static_cast<int>(x);

    // Without a per-monitor answer, the whole screen's DPI serves, and 96 if even that is
    // unavailable.
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : kDefaultDpi;
}

std::optional<int> TrueMonitorDpi(WindowHandle window)
{
    const DisplayFunctions& display = Display();
    if (!display.setThreadDpiAwarenessContext)
        return std::nullopt;

    // Windows tells a thread that is not DPI-aware a scaled value, such as 96 on a 144 DPI
    // monitor. The awareness is raised for this one query and then put back, as it also affects
    // the thread's other window calls.
    const HANDLE previous = display.setThreadDpiAwarenessContext(DisplayFunctions::kPerMonitorAware);
    const int dpi = MonitorDpi(window);
    display.setThreadDpiAwarenessContext(previous);
    return dpi;
}

KeyboardState ReadKeyboard(WindowHandle window)
{
    // GetAsyncKeyState reports keys whichever program has the keyboard, so typing elsewhere must
    // not count here.
    if (!IsInForeground(window))
        return {};

    KeyboardState state;
    for (int key = 0; key < kKeyCount; ++key)
        state.down[key] = (GetAsyncKeyState(kVirtualKeys[key]) & kDownNow) != 0;
    return state;
}

Point CursorPositionIn(WindowHandle window)
{
    POINT position{};
    // The result is relative to the client area's top left corner, and negative to the left of it
    // or above it.
    if (!GetCursorPos(&position) || !ScreenToClient(ToHwnd(window), &position))
        return {};
    return {static_cast<double>(position.x), static_cast<double>(position.y)};
}

bool IsMouseButtonDown(MouseButton button)
{
    return Win32::IsHeldByPresentationWindow(button) ||
           (GetAsyncKeyState(kButtonKeys[static_cast<int>(button)]) & kDownNow) != 0;
}

} // namespace Platform
