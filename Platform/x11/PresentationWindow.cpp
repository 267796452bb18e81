/*
 * Shows frames in a child window of the host and reports mouse input from it. Other threads only
 * leave a frame or a cursor kind and signal the wakeup; the window's own thread then sends the X
 * requests. That thread handles waiting events first, then the cursor, then at most one paint, and
 * sleeps until the socket or the wakeup stirs. The listener is called on that thread, so it must
 * cope with that and outlive the window.
 */
#include "Platform/PresentationWindow.h"

#include "Platform/Window.h"
#include "Platform/x11/Connection.h"
#include "Platform/x11/Wakeup.h"

#include <X11/Xutil.h>
#include <X11/cursorfont.h>

#include <atomic>
#include <bit>
#include <thread>

namespace Platform
{
namespace
{

constexpr int kDepth = 24;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr std::array<unsigned, kCursorKindCount> kCursorShapes{XC_left_ptr, XC_hand2, XC_crosshair, XC_xterm};

/// X11 has no message loop of the host's to borrow, so the window has a connection and a thread of its own.
/// Only that thread uses the connection while it runs.
class X11PresentationWindow final : public PresentationWindow
{
public:
    X11PresentationWindow(X11::DisplayPointer display, Visual* visual, WindowHandle host, Size size,
                          InputListener& listener)
        : m_display(std::move(display)), m_visual(visual), m_listener(listener), m_size(size)
    {
        XSetWindowAttributes attributes{};
        attributes.background_pixel = kWhite;
        attributes.colormap = XCreateColormap(m_display.get(), X11::ToId(host), visual, AllocNone);
        // StructureNotifyMask brings the size changes, ExposureMask the requests to repaint.
        attributes.event_mask = ExposureMask | StructureNotifyMask | ButtonPressMask | ButtonReleaseMask;
        // The visual may differ from the host's, in which case X11 demands a colormap and a border
        // pixel of the window's own. Inheriting them would fail with BadMatch.
        m_window =
            XCreateWindow(m_display.get(), X11::ToId(host), 0, 0, size.width, size.height, 0, kDepth, InputOutput,
                          visual, CWBackPixel | CWBorderPixel | CWColormap | CWEventMask, &attributes);
        m_context = XCreateGC(m_display.get(), m_window, 0, nullptr);
        XMapWindow(m_display.get(), m_window);
        XSync(m_display.get(), False);

        // Started last, when the window and all that the thread reads are in place. From here on
        // the connection belongs to the thread.
        m_thread = std::jthread([this](std::stop_token stop) { Run(stop); });
    }

    ~X11PresentationWindow() override
    {
        // The stop request comes before the signal, so that the woken thread sees it. After the
        // join, this thread may use the connection again. A listener must not destroy the window
        // from a callback, as the thread cannot join itself.
        m_thread.request_stop();
        m_wakeup.Signal();
        m_thread.join();

        XFreeGC(m_display.get(), m_context);
        // The host may have destroyed the window already. The connection drops the resulting
        // error.
        XDestroyWindow(m_display.get(), m_window);
    }

    WindowHandle Handle() const override { return X11::ToHandle(m_window); }

    void Present(Frame& frame) override
    {
        {
            const std::lock_guard lock(m_frameMutex);
            // Swapping keeps the lock short and hands the caller the previous frame, whose buffer
            // it can fill again.
            std::swap(m_frame, frame);
        }
        // Set after the frame is stored, so that a thread seeing the flag finds the new frame.
        m_needsPaint = true;
        m_wakeup.Signal();
    }

    void SetCursor(CursorKind kind) override
    {
        m_wantedCursor = kind;
        m_wakeup.Signal();
    }

private:
    void Run(std::stop_token stop)
    {
        while (!stop.stop_requested())
        {
            // Taking all waiting events first lets a burst of them end in a single paint.
            while (XPending(m_display.get()))
                HandleNextEvent();
            UpdateCursor();
            // Cleared before painting. A frame that arrives during the paint sets it again and
            // gets a paint of its own.
            if (m_needsPaint.exchange(false))
                Paint();

            // Sending requests may have read further events, which a wait on the socket would not see.
            if (!XPending(m_display.get()))
                m_wakeup.WaitForInput(ConnectionNumber(m_display.get()));
        }
    }

    void HandleNextEvent()
    {
        XEvent event;
        XNextEvent(m_display.get(), &event);
        switch (event.type)
        {
        // A new size needs the frame stretched anew, even where X11 sends no Expose.
        case ConfigureNotify: m_size = {event.xconfigure.width, event.xconfigure.height}; [[fallthrough]];
        case Expose: m_needsPaint = true; break;
        case ButtonPress:
        case ButtonRelease:
            HandleButton(event.xbutton.button, event.type == ButtonPress,
                         {static_cast<double>(event.xbutton.x), static_cast<double>(event.xbutton.y)});
            break;
        default: break;
        }
    }

    void HandleButton(unsigned button, bool down, Point at)
    {
        switch (button)
        {
        case Button1: m_listener.OnButton(MouseButton::Left, down, at); break;
        case Button2: m_listener.OnButton(MouseButton::Middle, down, at); break;
        case Button3: m_listener.OnButton(MouseButton::Right, down, at); break;
        // X11 reports each wheel notch as a press and a release. Only the press counts, or a notch
        // would scroll twice.
        case Button4:
        case Button5:
            if (down)
                m_listener.OnWheel(button == Button4 ? 1.0 : -1.0);
            break;
        default: break;
        }
    }

    void UpdateCursor()
    {
        const CursorKind wanted = m_wantedCursor;
        if (wanted == m_shownCursor)
            return;

        const Cursor cursor = XCreateFontCursor(m_display.get(), kCursorShapes[static_cast<int>(wanted)]);
        XDefineCursor(m_display.get(), m_window, cursor);
        // The server keeps the cursor as long as the window shows it, so the handle can go at
        // once.
        XFreeCursor(m_display.get(), cursor);
        m_shownCursor = wanted;
    }

    /// Fills m_image from the nearest pixels of the frame, top row first. False before the first frame.
    bool StretchFrame()
    {
        // Held for the whole copy, so Present waits meanwhile and cannot swap the pixels away.
        const std::lock_guard lock(m_frameMutex);
        if (m_frame.size.IsEmpty())
            return false;

        const size_t width = m_size.width;
        const size_t height = m_size.height;
        m_image.resize(width * height);
        for (size_t y = 0; y < height; ++y)
        {
            // The frame's rows run from the bottom up. For 4 rows shown in a window 2 high, y = 0
            // reads row 3 and y = 1 reads row 1.
            const size_t sourceRow = m_frame.size.height - 1 - y * m_frame.size.height / height;
            const uint8_t* row = &m_frame.pixels[sourceRow * m_frame.RowBytes()];
            for (size_t x = 0; x < width; ++x)
            {
                // Multiplying before dividing keeps the precision: for a frame 100 wide in a
                // window 200 wide, x = 150 reads pixel 75.
                const uint8_t* bgr = row + x * m_frame.size.width / width * Frame::kBytesPerPixel;
                m_image[y * width + x] = bgr[2] << 16 | bgr[1] << 8 | bgr[0];
            }
        }
        return true;
    }

    void Paint()
    {
        if (!StretchFrame())
            return;

        XImage* image = XCreateImage(m_display.get(), m_visual, kDepth, ZPixmap, 0,
                                     reinterpret_cast<char*>(m_image.data()), m_size.width, m_size.height, 32, 0);
        if (!image)
            return;
        // The pixels are whole integers in this machine's byte order. Xlib swaps them if the
        // server's order differs.
        image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
        XPutImage(m_display.get(), m_window, m_context, image, 0, 0, 0, 0, m_size.width, m_size.height);
        // XDestroyImage would otherwise free the vector's memory.
        image->data = nullptr; // Ours, not Xlib's to free.
        XDestroyImage(image);
    }

    X11::DisplayPointer m_display;
    Visual* m_visual;
    InputListener& m_listener;
    Size m_size;
    Window m_window = None;
    GC m_context = nullptr;
    std::vector<uint32_t> m_image;
    CursorKind m_shownCursor = CursorKind::Arrow;

    std::mutex m_frameMutex;
    Frame m_frame;
    std::atomic<bool> m_needsPaint = false;
    std::atomic<CursorKind> m_wantedCursor = CursorKind::Arrow;

    X11::Wakeup m_wakeup;
    // Declared last, so it is destroyed before the members that its thread uses.
    std::jthread m_thread;
};

} // namespace

std::unique_ptr<PresentationWindow> PresentationWindow::Create(WindowHandle host, InputListener& listener)
{
    const Size size = ClientSize(host);
    X11::DisplayPointer display = X11::OpenDisplay();
    XVisualInfo info{};
    // The pixels are packed as 24-bit true colour, so a screen without such a visual gets no
    // window.
    if (size.IsEmpty() || !display ||
        !XMatchVisualInfo(display.get(), DefaultScreen(display.get()), kDepth, TrueColor, &info))
        return nullptr;
    return std::make_unique<X11PresentationWindow>(std::move(display), info.visual, host, size, listener);
}

} // namespace Platform
