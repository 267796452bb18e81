#pragma once

#include "Platform/Types.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Platform
{

/// Pixels as OpenGL reads them back: blue, green, red; bottom row first; rows padded to a multiple of four bytes.
struct Frame
{
    static constexpr size_t kBytesPerPixel = 3;

    Size size;
    std::vector<uint8_t> pixels;

    size_t RowBytes() const { return (size.width * kBytesPerPixel + 3) / 4 * 4; }
};

/// A child of a host window that shows frames drawn elsewhere, stretched over its client area, and collects the mouse
/// input for them. It is white until the first frame arrives.
///
/// Create and destroy it on the host's thread; the other operations may be called from any thread.
class PresentationWindow
{
public:
    /// Called on whichever thread handles the window's messages.
    class InputListener
    {
    public:
        /// `at` is where the cursor was when the button changed, in the window's pixels.
        virtual void OnButton(MouseButton button, bool down, Point at) = 0;
        virtual void OnWheel(double notches) = 0;

    protected:
        ~InputListener() = default;
    };

    /// A visible window that fills the client area of `host`, or null. `listener` must outlive it.
    static std::unique_ptr<PresentationWindow> Create(WindowHandle host, InputListener& listener);

    virtual ~PresentationWindow() = default;

    virtual WindowHandle Handle() const = 0;

    /// Takes the frame and has it painted soon. `frame` receives the previous one, whose storage can be used again.
    virtual void Present(Frame& frame) = 0;

    virtual void SetCursor(CursorKind kind) = 0;
};

} // namespace Platform
