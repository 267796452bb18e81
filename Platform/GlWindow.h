#pragma once

#include "Platform/Types.h"

#include <array>
#include <memory>
#include <variant>
#include <vector>

struct GLFWwindow;
struct GLFWcursor;

namespace Platform
{

enum class WindowStyle
{
    Hidden,     ///< Never shown: only its context is wanted.
    Standalone, ///< Decorated, visible, focused and maximised.
    Borderless  ///< Undecorated and invisible until it is embedded.
};

struct GlWindowOptions
{
    WindowStyle style = WindowStyle::Hidden;
    Size size{1, 1};
    const char* title = "";
    int samples = 0;
    bool noError = false; ///< The driver skips its checks; a GL error is then undefined behaviour.
    bool debug = false;   ///< A debug context; overrides `noError`.
};

/// The keys that edit a text field.
enum class EditKey
{
    Left,
    Right,
    Delete,
    Backspace,
    Enter
};

struct ResizeEvent
{
    Size size;
};

struct KeyEvent
{
    EditKey key;
    bool repeat;
};

struct CharEvent
{
    char32_t codePoint;
};

struct ScrollEvent
{
    double notches; ///< Positive away from the user.
};

using WindowEvent = std::variant<ResizeEvent, KeyEvent, CharEvent, ScrollEvent>;

/// A window with an OpenGL 4.3 core context of its own. Any number of threads may each run one.
///
/// With the environment variable OSTREL_GL_DEBUG set, every context is a debug context whose errors go to the
/// error handler.
class GlWindow
{
public:
    /// Null when the window system is not running or refuses; the reason goes to the error handler.
    static std::unique_ptr<GlWindow> Create(const GlWindowOptions& options = {});

    /// Releases the context first if it is current on the calling thread.
    ~GlWindow();

    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    /// Makes the context current on the calling thread and loads the GL entry points. False below OpenGL 4.3.
    bool MakeCurrent();
    void SwapBuffers();

    WindowHandle NativeHandle() const { return m_nativeHandle; }
    Size GetSize() const;
    Size GetFramebufferSize() const;
    void Resize(Size size);

    /// Shows a borderless window as a child that fills the client area of `host`, and gives it the keyboard.
    void Embed(WindowHandle host);

    void Focus();
    bool HasFocus() const;

    /// The user asked to close the window, or it was destroyed along with the window it is embedded in.
    bool ShouldClose() const;

    /// A press is reported at least once, however short it was.
    bool IsButtonDown(MouseButton button) const;
    Point CursorPosition() const;
    void SetCursor(CursorKind kind);

    /// Pumps the window system and returns this window's events since the last call, oldest first.
    std::vector<WindowEvent> PollEvents();

private:
    GlWindow(GLFWwindow* window, bool reportsGlErrors);

    void InstallCallbacks();
    static void Record(GLFWwindow* window, const WindowEvent& event);

    GLFWwindow* m_window;
    WindowHandle m_nativeHandle;
    bool m_reportsGlErrors;
    bool m_embedded = false;
    std::array<GLFWcursor*, kCursorKindCount> m_cursors{};
    std::vector<WindowEvent> m_events; ///< Under LockGlfw: another thread's poll may be the one that fills it.
};

/// Identifies the context current on the calling thread; null without one. A later context may reuse the value.
const void* CurrentGlContext();

} // namespace Platform
