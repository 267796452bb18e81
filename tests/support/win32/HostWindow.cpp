/*
 * Opens a real top-level window that plays the host around a child view, and drives it with
 * system-wide synthetic input. Nothing runs in the background: messages move only when a method
 * pumps the calling thread's queue, so most methods end with a pump and the queries begin with
 * one. The pump also keeps the log of posted messages and the key count that the queries copy out.
 * Mouse buttons act wherever the cursor is, so move the mouse first, and keys go to whichever
 * window has the focus.
 */
#include "tests/support/HostWindow.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cctype>
#include <map>
#include <stdexcept>

namespace Testing
{
namespace
{

constexpr const wchar_t* kClassName = L"OstrelTestHost";
constexpr int kWheelNotch = WHEEL_DELTA;

HWND ToHwnd(void* window)
{
    return static_cast<HWND>(window);
}

/// The virtual keys of the X11 key names that the tests use.
WORD VirtualKey(const std::string& name)
{
    // Left and right modifiers keep separate codes, so a test can tell the two sides apart.
    static const std::map<std::string, WORD> keys{
        {"Control_L", VK_LCONTROL}, {"Control_R", VK_RCONTROL}, {"Shift_L", VK_LSHIFT}, {"Shift_R", VK_RSHIFT},
        {"Alt_L", VK_LMENU},        {"Alt_R", VK_RMENU},        {"Return", VK_RETURN},  {"BackSpace", VK_BACK},
        {"Delete", VK_DELETE},      {"Left", VK_LEFT},          {"Right", VK_RIGHT},    {"Escape", VK_ESCAPE},
        {"space", VK_SPACE},        {"period", VK_OEM_PERIOD},  {"minus", VK_OEM_MINUS}};
    if (const auto key = keys.find(name); key != keys.end())
        return key->second;
    // The virtual keys of letters and digits equal their upper-case ASCII codes, so "a" and "A"
    // both give 0x41. Case is lost here: a capital needs Shift pressed as well. The cast to
    // unsigned char keeps isalnum and toupper defined for negative chars.
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
        return static_cast<WORD>(std::toupper(static_cast<unsigned char>(name[0])));
    throw std::invalid_argument("No virtual key for " + name);
}

void Send(INPUT input)
{
    // SendInput returns how many events it inserted; 0 means that the input was blocked, and the
    // test stops here instead of waiting for an effect.
    if (SendInput(1, &input, sizeof input) != 1)
        throw std::runtime_error("SendInput failed");
}

void SendMouse(DWORD flags, int wheel = 0)
{
    INPUT input{.type = INPUT_MOUSE};
    input.mi.dwFlags = flags;
    // The field is unsigned but read as signed for the wheel: a notch backwards, -120, travels as
    // 0xFFFFFF88.
    input.mi.mouseData = static_cast<DWORD>(wheel);
    Send(input);
}

void SendKey(const std::string& name, bool down)
{
    INPUT input{.type = INPUT_KEYBOARD};
    input.ki.wVk = VirtualKey(name);
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    Send(input);
}

} // namespace

struct HostWindow::Native
{
    HWND window = nullptr;
    // Counts WM_KEYDOWN for the host window itself, so auto-repeats add to it and keys that go to
    // a focused child do not.
    int keyPresses = 0;
    std::vector<PostedMessage> posted;

    /// Handles what has arrived; messages posted to the window itself are kept, not handled.
    void Pump()
    {
        // A null window takes the messages of every window of this thread, children included, and
        // PeekMessageW returns at once when the queue is empty.
        for (MSG message; PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);)
        {
            // From WM_USER up to but not including WM_APP; messages to other windows and those
            // outside this range are dispatched as usual.
            if (message.hwnd == window && message.message >= WM_USER && message.message < WM_APP)
            {
                posted.push_back(
                    {message.message, static_cast<uint64_t>(message.wParam), static_cast<int64_t>(message.lParam)});
                continue;
            }
            if (message.hwnd == window && message.message == WM_KEYDOWN)
                ++keyPresses;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
};

HostWindow::HostWindow(int width, int height) : m_native(std::make_unique<Native>())
{
    // A class name can be registered only once per module, so the static initializer runs for the
    // first window and later ones reuse the class.
    static const ATOM windowClass = []
    {
        WNDCLASSEXW description{.cbSize = sizeof(WNDCLASSEXW)};
        description.lpfnWndProc = DefWindowProcW;
        description.hInstance = GetModuleHandleW(nullptr);
        description.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        description.lpszClassName = kClassName;
        return RegisterClassExW(&description);
    }();
    (void)windowClass;

    // Side by side, so that several can be seen; its client area is the size asked for.
    static int windowCount = 0;
    // The left edge alternates: 20 for the first window, 1000 for the second, 20 again for the
    // third.
    const int left = 20 + windowCount++ % 2 * 980;
    constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    RECT frame{0, 0, width, height};
    // Grows the rectangle outwards by borders and caption, so left and top turn negative and the
    // outer size is the difference of the edges.
    AdjustWindowRect(&frame, kStyle, FALSE);
    m_native->window = CreateWindowExW(0, kClassName, L"Host", kStyle, left, 20, frame.right - frame.left,
                                       frame.bottom - frame.top, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!m_native->window)
        throw std::runtime_error("The host window could not be created");
    ShowWindow(m_native->window, SW_SHOW);
    UpdateWindow(m_native->window);
    SetForegroundWindow(m_native->window);
    // Parks the cursor in the screen's corner, clear of the window that starts at 20, 20, so that
    // no hover comes from where it was left.
    SetCursorPos(0, 0);
    m_native->Pump();
}

HostWindow::~HostWindow()
{
    // The window may already be gone, through Destroy or a handled WM_CLOSE; the handle is kept
    // after that, so it is checked first.
    if (IsWindow(m_native->window))
        DestroyWindow(m_native->window);
    m_native->Pump();
}

void* HostWindow::Handle() const
{
    return m_native->window;
}

Picture HostWindow::Capture() const
{
    HWND window = m_native->window;
    m_native->Pump();
    // RDW_UPDATENOW paints before the call returns, children included, so the copy below doesn't
    // pick up stale pixels.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    m_native->Pump();

    // From the window's own pixels. Under Wine those of the whole screen come from the X server, with the display
    // locked while another thread may be reading the errors of the same connection, which Xlib can't do then: now and
    // then both threads would wait for each other for good.
    RECT client{};
    GetClientRect(window, &client);
    const int width = client.right;
    const int height = client.bottom;

    HDC source = GetDC(window);
    HDC memory = CreateCompatibleDC(source);
    BITMAPINFO info{};
    info.bmiHeader = {.biSize = sizeof(BITMAPINFOHEADER),
                      .biWidth = width,
                      .biHeight = -height,
                      .biPlanes = 1,
                      .biBitCount = 32,
                      .biCompression = BI_RGB};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY);

    // What a child draws with OpenGL may be kept apart from its parent's pixels; its own device context has it.
    const auto copyChild = [&](HWND child)
    {
        RECT area{};
        if (!IsWindowVisible(child) || !GetWindowRect(child, &area))
            return;
        // The child's rectangle is in screen coordinates; the bitmap's origin is the host's client
        // corner.
        POINT origin{area.left, area.top};
        ScreenToClient(window, &origin);
        HDC childContext = GetDC(child);
        BitBlt(memory, origin.x, origin.y, area.right - area.left, area.bottom - area.top, childContext, 0, 0, SRCCOPY);
        ReleaseDC(child, childContext);
    };
    // The callback can't capture, so the copying lambda travels as a pointer in the LPARAM.
    // EnumChildWindows finishes before it returns, so the pointer stays valid, and it visits
    // nested children too.
    EnumChildWindows(
        window,
        [](HWND child, LPARAM copy) -> BOOL
        {
            (*reinterpret_cast<decltype(copyChild)*>(copy))(child);
            // Returning FALSE would end the enumeration and leave out the remaining children.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&copyChild));
    // GDI may batch its drawing; the bitmap's memory can be read directly only after the flush.
    GdiFlush();

    Picture picture{width, height, {}};
    const auto* bgra = static_cast<const uint8_t*>(bits);
    // Turns blue, green, red, unused into red, green, blue: pixel 1 takes bytes 6, 5 and 4, and
    // byte 7 is dropped.
    for (int i = 0; i < width * height; ++i)
        for (const int channel : {2, 1, 0})
            picture.pixels.push_back(bgra[i * 4 + channel]);

    // A bitmap can't be deleted while it is selected into a device context, so the previous one
    // goes back first.
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, source);
    return picture;
}

const std::vector<PostedMessage>& HostWindow::Messages()
{
    m_native->Pump();
    // The log is never cleared, so the result holds everything since the window opened. The
    // reference is to a member that the next call overwrites.
    m_messages = m_native->posted;
    return m_messages;
}

int HostWindow::KeyPresses()
{
    m_native->Pump();
    m_keyPresses = m_native->keyPresses;
    return m_keyPresses;
}

void HostWindow::Resize(void* child, int width, int height)
{
    HWND window = m_native->window;
    RECT frame{0, 0, width, height};
    // Takes the style from the live window, so the frame is computed for what it has now. The
    // host's client area and the child both end up at width by height.
    AdjustWindowRect(&frame, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), FALSE);
    SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(ToHwnd(child), nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_native->Pump();
}

void HostWindow::RequestClose(void* window)
{
    // Only queued: the window sees the request when its thread next pumps, not before this
    // returns.
    PostMessageW(ToHwnd(window), WM_CLOSE, 0, 0);
}

void HostWindow::Destroy()
{
    DestroyWindow(m_native->window);
    m_native->Pump();
}

void HostWindow::GiveKeyboard(void* window)
{
    // Only a top-level window can come to the foreground, hence the root of the given one;
    // SetFocus then picks the child within it.
    SetForegroundWindow(GetAncestor(ToHwnd(window), GA_ROOT));
    SetFocus(ToHwnd(window));
    m_native->Pump();
}

bool HostWindow::HasKeyboard(void* window) const
{
    m_native->Pump();
    GUITHREADINFO info{.cbSize = sizeof(GUITHREADINFO)};
    // Thread 0 stands for the foreground thread, so this is false while another application is in
    // front, even if the window has its own thread's focus.
    return GetGUIThreadInfo(0, &info) && info.hwndFocus == ToHwnd(window);
}

void HostWindow::MoveMouse(int x, int y)
{
    POINT position{x, y};
    // The position is given in the host's client area, whereas SetCursorPos takes screen
    // coordinates.
    ClientToScreen(m_native->window, &position);
    SetCursorPos(position.x, position.y);
    m_native->Pump();
}

void HostWindow::Press(Mouse button)
{
    switch (button)
    {
    case Mouse::Left: SendMouse(MOUSEEVENTF_LEFTDOWN); break;
    case Mouse::Middle: SendMouse(MOUSEEVENTF_MIDDLEDOWN); break;
    case Mouse::Right: SendMouse(MOUSEEVENTF_RIGHTDOWN); break;
    case Mouse::WheelForwards: SendMouse(MOUSEEVENTF_WHEEL, kWheelNotch); break;
    case Mouse::WheelBackwards: SendMouse(MOUSEEVENTF_WHEEL, -kWheelNotch); break;
    }
    m_native->Pump();
}

void HostWindow::Release(Mouse button)
{
    switch (button)
    {
    case Mouse::Left: SendMouse(MOUSEEVENTF_LEFTUP); break;
    case Mouse::Middle: SendMouse(MOUSEEVENTF_MIDDLEUP); break;
    case Mouse::Right: SendMouse(MOUSEEVENTF_RIGHTUP); break;
    case Mouse::WheelForwards:
    case Mouse::WheelBackwards: break; // A notch is one event.
    }
    m_native->Pump();
}

void HostWindow::PressKey(const std::string& key)
{
    // The key stays down for the whole system until ReleaseKey, which is how modifiers are held
    // across other keys.
    SendKey(key, true);
    m_native->Pump();
}

void HostWindow::ReleaseKey(const std::string& key)
{
    SendKey(key, false);
    m_native->Pump();
}

} // namespace Testing
