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
/// The context is a no-error context, in which a GL error is undefined behaviour, unless UsesDebugContexts.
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
    void Resize(Size size);

    /// Shows a borderless window as a child that fills the client area of `host`, and gives it the keyboard.
    void Embed(WindowHandle host);

    /// Leaves a borderless window unseen, but lets it take the keyboard on behalf of `host`.
    void AttachUnseen(WindowHandle host);

    void Focus();
    bool HasFocus() const;

    /// The user asked to close the window, or the window it is embedded in or attached to is gone.
    bool ShouldClose() const;

    /// A press is reported at least once, however short it was.
    bool IsButtonDown(MouseButton button) const;
    Point CursorPosition() const;
    void SetCursor(CursorKind kind);

    /// Pumps the window system and returns this window's events since the last call, oldest first.
    std::vector<WindowEvent> PollEvents();

private:
    explicit GlWindow(GLFWwindow* window);

    void InstallCallbacks();
    static void Record(GLFWwindow* window, const WindowEvent& event);

    GLFWwindow* m_window;
    WindowHandle m_nativeHandle;
    bool m_embedded = false;
    WindowHandle m_host = nullptr; ///< Of Embed or AttachUnseen; the window ends with it.
    std::array<GLFWcursor*, kCursorKindCount> m_cursors{};
    std::vector<WindowEvent> m_events; ///< Under LockGlfw: another thread's poll may be the one that fills it.
};

/// True when the environment variable OSTREL_GL_DEBUG is set, as it is in the tests. Contexts then check every call
/// and print what they refuse.
bool UsesDebugContexts();

/// The window whose context is current on the calling thread, or null. A later window may reuse the address.
GlWindow* CurrentGlWindow();

} // namespace Platform
