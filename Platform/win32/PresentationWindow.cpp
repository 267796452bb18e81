/*
 * Shows rendered frames in a child window of the host's and passes mouse input from it to a
 * listener. Creation registers the window class and hands the object to Windows as the creation
 * parameter, so that the window procedure can find it again for later messages. Frames come in by
 * a swap under a mutex and are drawn when a paint message arrives. Held buttons are kept per
 * window and summed in process-wide counts, which other code can query.
 */
#include "Platform/PresentationWindow.h"

#include "Platform/Window.h"
#include "Platform/win32/Win32.h"

#include <windowsx.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <optional>
#include <utility>

namespace Platform
{
namespace
{

constexpr const wchar_t* kClassName = L"OstrelPresentation";
constexpr int kControlId = 10000;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr double kWheelNotch = WHEEL_DELTA;
const std::array<LPCWSTR, kCursorKindCount> kCursorShapes{IDC_ARROW, IDC_HAND, IDC_CROSS, IDC_IBEAM};

/// The client position a mouse message carries.
Point PointOf(LPARAM position)
{
    // The coordinates are signed: a captured mouse can be left of or above the window, and 0xFFFB
    // then means -5, not 65531.
    return {static_cast<double>(GET_X_LPARAM(position)), static_cast<double>(GET_Y_LPARAM(position))};
}

/// For each button, how many presentation windows hold it (see Win32::IsHeldByPresentationWindow).
std::array<std::atomic<int>, kMouseButtonCount> heldButtonCounts{};

/// An ordinary child window of the host's. Its messages are handled by the host's message loop, on the host's thread;
/// the render thread only swaps frames in and asks for a paint, which Windows allows from any thread.
class Win32PresentationWindow final : public PresentationWindow
{
public:
    explicit Win32PresentationWindow(InputListener& listener) : m_listener(listener) {}

    ~Win32PresentationWindow() override
    {
        // Done before the user data is cleared: afterwards no message reaches this object, and the
        // process-wide counts would keep its buttons.
        LetGoOfButtons();
        if (m_window)
        {
            // DestroyWindow sends more messages; with the pointer cleared they take the default
            // processing instead of reaching an object that is being destroyed. Windows destroys a
            // window only on the thread that created it, so the destructor must run on the thread
            // that called Create.
            SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
            DestroyWindow(m_window);
        }
    }

    bool Create(HWND host)
    {
        RECT client{};
        GetClientRect(host, &client);
        // The host's thread need not be the caller's, and may be waiting for it; so nothing is sent to the host.
        m_window = CreateWindowExW(WS_EX_NOPARENTNOTIFY, kClassName, L"", WS_CHILD | WS_VISIBLE, 0, 0, client.right,
                                   client.bottom, host, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kControlId)),
                                   Win32::ThisModule(), this);
        if (!m_window)
            return false;
        ShowWindow(m_window, SW_SHOW);
        // Sends the first paint at once, past the message queue. There is no frame yet, so the
        // window shows its white background.
        UpdateWindow(m_window);
        return true;
    }

    WindowHandle Handle() const override { return m_window; }

    void Present(Frame& frame) override
    {
        {
            const std::lock_guard lock(m_frameMutex);
            // The caller gets the previous frame back in `frame`. A paint holds the same lock
            // while it draws, so this can wait for one.
            std::swap(m_frame, frame);
        }
        // No erase is asked for: the frame covers the whole client area, and white between two
        // frames would flicker.
        InvalidateRect(m_window, nullptr, FALSE);
    }

    void SetCursor(CursorKind kind) override { m_cursor = kind; }

    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_NCCREATE)
        {
            const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
        }
        auto* self = reinterpret_cast<Win32PresentationWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self)
            if (const std::optional<LRESULT> result = self->Handle(window, message, wParam, lParam))
                return *result;
        return DefWindowProcW(window, message, wParam, lParam);
    }

    static void RegisterClassOnce()
    {
        static const ATOM atom = []
        {
            WNDCLASSEXW windowClass{};
            windowClass.cbSize = sizeof windowClass;
            windowClass.style = CS_HREDRAW | CS_VREDRAW;
            windowClass.lpfnWndProc = Procedure;
            windowClass.hInstance = Win32::ThisModule();
            windowClass.lpszClassName = kClassName;
            return RegisterClassExW(&windowClass);
        }();
        (void)atom;
    }

private:
    /// Nothing for the messages that take the default processing alone.
    std::optional<LRESULT> Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        switch (message)
        {
        case WM_PAINT: Paint(window); return 0;
        case WM_ERASEBKGND: EraseBackground(window, reinterpret_cast<HDC>(wParam)); return TRUE;
        case WM_LBUTTONDOWN: Press(window, MouseButton::Left, lParam); return 0;
        case WM_LBUTTONUP: Release(window, MouseButton::Left, lParam); return 0;
        case WM_RBUTTONDOWN: Press(window, MouseButton::Right, lParam); return 0;
        case WM_RBUTTONUP: Release(window, MouseButton::Right, lParam); return 0;
        case WM_MBUTTONDOWN: Press(window, MouseButton::Middle, lParam); return 0;
        case WM_MBUTTONUP: Release(window, MouseButton::Middle, lParam); return 0;
        // ReleaseCapture brings this message too, after the last release. The buttons are already
        // marked as up by then, so nothing is subtracted twice.
        case WM_CAPTURECHANGED:
            // Another window took the mouse, and the releases go there now.
            if (reinterpret_cast<HWND>(lParam) != window)
                LetGoOfButtons();
            return 0;
        // A delta of 60 is half a notch and gives 0.5; kWheelNotch is a double so that such
        // fractions survive.
        case WM_MOUSEWHEEL: m_listener.OnWheel(GET_WHEEL_DELTA_WPARAM(wParam) / kWheelNotch); return 0;
        // A cursor set on another thread shows up with the next of these messages. TRUE ends the
        // processing, so that the default does not replace the shape.
        case WM_SETCURSOR:
            if (LOWORD(lParam) != HTCLIENT)
                return std::nullopt;
            ::SetCursor(LoadCursorW(nullptr, kCursorShapes[static_cast<int>(m_cursor.load())]));
            return TRUE;
        default: return std::nullopt;
        }
    }

    /// The window holds the mouse from the first press until the last release, so that every release comes to it
    /// wherever the cursor is then.
    void Press(HWND window, MouseButton button, LPARAM position)
    {
        m_listener.OnButton(button, true, PointOf(position));
        // Counted only when the button goes from up to down: a second press without a release
        // between adds nothing, and one release still brings the count back.
        if (!std::exchange(m_held[static_cast<int>(button)], true))
            ++heldButtonCounts[static_cast<int>(button)];
        SetCapture(window);
    }

    void Release(HWND window, MouseButton button, LPARAM position)
    {
        m_listener.OnButton(button, false, PointOf(position));
        if (std::exchange(m_held[static_cast<int>(button)], false))
            --heldButtonCounts[static_cast<int>(button)];
        // With left and right down, releasing left keeps the capture and releasing right ends it,
        // unless another window has taken it since.
        if (std::ranges::none_of(m_held, std::identity()) && GetCapture() == window)
            ReleaseCapture();
    }

    void LetGoOfButtons()
    {
        for (int button = 0; button < kMouseButtonCount; ++button)
            if (std::exchange(m_held[button], false))
                --heldButtonCounts[button];
    }

    static void EraseBackground(HWND window, HDC context)
    {
        RECT client{};
        GetClientRect(window, &client);
        HBRUSH white = CreateSolidBrush(kWhite);
        FillRect(context, &client, white);
        DeleteObject(white);
    }

    void Paint(HWND window)
    {
        PAINTSTRUCT paint{};
        HDC context = BeginPaint(window, &paint);
        RECT client{};
        GetClientRect(window, &client);
        if (client.right > 0 && client.bottom > 0)
            PaintFrame(context, {client.right, client.bottom});
        EndPaint(window, &paint);
    }

    /// The frame is already a bottom-up DIB of 24 bits a pixel, rows padded to four bytes.
    void PaintFrame(HDC context, Size client)
    {
        const std::lock_guard lock(m_frameMutex);
        const Size size = m_frame.size;
        if (size.IsEmpty())
            return;

        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = size.width;
        // A positive height tells Windows that the first row in memory is the bottom one; a
        // negative one would turn the picture over.
        info.bmiHeader.biHeight = size.height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = Frame::kBytesPerPixel * 8;
        info.bmiHeader.biCompression = BI_RGB;
        if (client == size)
        {
            SetDIBitsToDevice(context, 0, 0, size.width, size.height, 0, 0, 0, size.height, m_frame.pixels.data(),
                              &info, DIB_RGB_COLORS);
            return;
        }
        // A frame of another size than the client area is stretched to fill it. COLORONCOLOR drops
        // surplus pixels instead of combining them.
        SetStretchBltMode(context, COLORONCOLOR);
        StretchDIBits(context, 0, 0, client.width, client.height, 0, 0, size.width, size.height, m_frame.pixels.data(),
                      &info, DIB_RGB_COLORS, SRCCOPY);
    }

    InputListener& m_listener;
    HWND m_window = nullptr;
    std::atomic<CursorKind> m_cursor = CursorKind::Arrow;
    std::array<bool, kMouseButtonCount> m_held{}; ///< On the host's thread.

    std::mutex m_frameMutex;
    Frame m_frame;
};

} // namespace

bool Win32::IsHeldByPresentationWindow(MouseButton button)
{
    return heldButtonCounts[static_cast<int>(button)] > 0;
}

std::unique_ptr<PresentationWindow> PresentationWindow::Create(WindowHandle host, InputListener& listener)
{
    if (ClientSize(host).IsEmpty())
        return nullptr;

    Win32PresentationWindow::RegisterClassOnce();
    auto window = std::make_unique<Win32PresentationWindow>(listener);
    // When creation fails, the object goes away with a null m_window, so its destructor has no
    // window to destroy.
    return window->Create(Win32::ToHwnd(host)) ? std::move(window) : nullptr;
}

} // namespace Platform
