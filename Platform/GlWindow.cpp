/*
 * Wraps one GLFW window and its OpenGL context behind calls that mostly take LockGlfw, so that
 * several threads can each run a window. Create makes the window, MakeCurrent then binds its
 * context to the drawing thread, and a borderless window is joined to a host by Embed or
 * AttachUnseen. GLFW's callbacks find the object through the window's user pointer and append to
 * its event queue, which PollEvents hands over and empties. Joining a host sets m_embedded, which
 * changes how focus, closing and destruction work.
 */
#include "Platform/GlWindow.h"

#include "Platform/Backend.h"
#include "Platform/System.h"
#include "Platform/Window.h"
#include "Platform/WindowSystem.h"

#include <glad/gl.h>

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

namespace Platform
{
namespace
{

constexpr int kGlMajor = 4;
constexpr int kGlMinor = 3;

// Indexed by the value of MouseButton, so the order has to match that enum; the cursor table below
// follows CursorKind in the same way.
constexpr std::array<int, kMouseButtonCount> kGlfwButtons{GLFW_MOUSE_BUTTON_LEFT, GLFW_MOUSE_BUTTON_RIGHT,
                                                          GLFW_MOUSE_BUTTON_MIDDLE};
constexpr std::array<int, kCursorKindCount> kGlfwCursors{GLFW_ARROW_CURSOR, GLFW_HAND_CURSOR, GLFW_CROSSHAIR_CURSOR,
                                                         GLFW_IBEAM_CURSOR};

void SetHints(const GlWindowOptions& options)
{
    const bool standalone = options.style == WindowStyle::Standalone;

    // Hints are global to GLFW and stay set between windows, so each creation starts again from
    // the defaults.
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, kGlMajor);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, kGlMinor);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    // One or the other: a debug context has to report errors, while a no-error context leaves them
    // undefined.
    glfwWindowHint(UsesDebugContexts() ? GLFW_OPENGL_DEBUG_CONTEXT : GLFW_CONTEXT_NO_ERROR, GLFW_TRUE);
    glfwWindowHint(GLFW_SAMPLES, options.samples);
    glfwWindowHint(GLFW_VISIBLE, standalone);
    glfwWindowHint(GLFW_MAXIMIZED, standalone);
    glfwWindowHint(GLFW_FOCUS_ON_SHOW, standalone);
    glfwWindowHint(GLFW_DECORATED, options.style != WindowStyle::Borderless);
}

bool IsVersionSufficient()
{
    if (glGetString(GL_VERSION) == nullptr)
        return false;

    GLint major = 0;
    GLint minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    // Pairs compare the major number first: 4.2 fails, while 4.3 and 5.0 pass.
    return std::pair(major, minor) >= std::pair(kGlMajor, kGlMinor);
}

void GLAD_API_PTR OnGlMessage(GLenum source, GLenum type, GLuint, GLenum, GLsizei, const GLchar* text, const void*)
{
    // The program caches report compiler messages themselves, with the name of the shader.
    if (type == GL_DEBUG_TYPE_ERROR && source != GL_DEBUG_SOURCE_SHADER_COMPILER)
        std::fprintf(stderr, "OpenGL error: %s\n", text);
}

// Other keys give nothing, and the key callback then records no event.
std::optional<EditKey> ToEditKey(int glfwKey)
{
    switch (glfwKey)
    {
    case GLFW_KEY_LEFT: return EditKey::Left;
    case GLFW_KEY_RIGHT: return EditKey::Right;
    case GLFW_KEY_DELETE: return EditKey::Delete;
    case GLFW_KEY_BACKSPACE: return EditKey::Backspace;
    case GLFW_KEY_ENTER: return EditKey::Enter;
    default: return std::nullopt;
    }
}

/// The window system refuses windows without area.
Size AtLeastOnePixel(Size size)
{
    return {std::max(size.width, 1), std::max(size.height, 1)};
}

} // namespace

std::unique_ptr<GlWindow> GlWindow::Create(const GlWindowOptions& options)
{
    // Held over both the hints and the creation, or another thread's Create could change the
    // global hints in between.
    const auto lock = LockGlfw();
    if (!IsWindowSystemRunning())
        return nullptr;

    SetHints(options);
    const Size size = AtLeastOnePixel(options.size);
    GLFWwindow* window = glfwCreateWindow(size.width, size.height, options.title, nullptr, nullptr);
    if (!window)
        return nullptr;
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<GlWindow>(new GlWindow(window));
}

GlWindow::GlWindow(GLFWwindow* window) : m_window(window), m_nativeHandle(Backend::NativeHandle(window))
{
    // A press stays readable until IsButtonDown has asked for it once, even if the button was
    // released before that.
    glfwSetInputMode(m_window, GLFW_STICKY_MOUSE_BUTTONS, GLFW_TRUE);
    InstallCallbacks();
}

GlWindow::~GlWindow()
{
    const auto lock = LockGlfw();
    // Set by AttachUnseen as well as by Embed; both kinds have to leave the host before the window
    // is destroyed.
    if (m_embedded)
        Backend::Detach(m_window);
    // GLFW requires that the context is not current on another thread here. Cursor kinds that were
    // never used are null, which GLFW ignores.
    glfwDestroyWindow(m_window);
    for (GLFWcursor* cursor : m_cursors)
        glfwDestroyCursor(cursor);
}

void GlWindow::InstallCallbacks()
{
    // Comes before the callbacks, because Record casts this pointer without a check. The lambdas
    // capture nothing, as GLFW takes plain function pointers.
    glfwSetWindowUserPointer(m_window, this);
    glfwSetWindowSizeCallback(m_window,
                              [](GLFWwindow* window, int width, int height) {
                                  Record(window, ResizeEvent{{width, height}});
                              });
    glfwSetCharCallback(m_window, [](GLFWwindow* window, unsigned codePoint) { Record(window, CharEvent{codePoint}); });
    glfwSetScrollCallback(m_window, [](GLFWwindow* window, double, double y) { Record(window, ScrollEvent{y}); });
    glfwSetKeyCallback(m_window,
                       [](GLFWwindow* window, int glfwKey, int, int action, int)
                       {
                           // Releases are dropped. Holding Backspace gives one event with `repeat`
                           // false and then more with it true.
                           if (const auto key = ToEditKey(glfwKey); key && action != GLFW_RELEASE)
                               Record(window, KeyEvent{*key, action == GLFW_REPEAT});
                       });

    // A window that was uncovered has lost its pixels; to its owner that is a resize to the same size.
    glfwSetWindowRefreshCallback(m_window,
                                 [](GLFWwindow* window)
                                 {
                                     Size size;
                                     glfwGetWindowSize(window, &size.width, &size.height);
                                     Record(window, ResizeEvent{size});
                                 });
}

// GLFW may call back from inside calls other than glfwPollEvents, such as a resize, so events can
// be queued before the owner next polls.
void GlWindow::Record(GLFWwindow* window, const WindowEvent& event)
{
    static_cast<GlWindow*>(glfwGetWindowUserPointer(window))->m_events.push_back(event);
}

bool GlWindow::MakeCurrent()
{
    const auto lock = LockGlfw();
    glfwMakeContextCurrent(m_window);
    // glfwMakeContextCurrent returns nothing, so success is read back. The order matters: the
    // version check calls GL functions that LoadGlEntryPoints has to load first.
    if (glfwGetCurrentContext() != m_window || !LoadGlEntryPoints() || !IsVersionSufficient())
        return false;

    // Applies to the current context, so it has to follow the binding. With 0, SwapBuffers does
    // not wait for the display's refresh.
    glfwSwapInterval(0);
    if (UsesDebugContexts())
    {
        glEnable(GL_DEBUG_OUTPUT);
        // Messages then arrive on the calling thread, inside the GL call that caused them, so a
        // breakpoint in OnGlMessage shows the culprit on the stack.
        glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
        glDebugMessageCallback(OnGlMessage, nullptr);
    }
    return true;
}

void GlWindow::SwapBuffers()
{
    // Taken without LockGlfw, so a slow swap does not hold up the other windows' threads.
    glfwSwapBuffers(m_window);
}

Size GlWindow::GetSize() const
{
    const auto lock = LockGlfw();
    Size size;
    glfwGetWindowSize(m_window, &size.width, &size.height);
    return size;
}

void GlWindow::Resize(Size size)
{
    const auto lock = LockGlfw();
    size = AtLeastOnePixel(size);
    glfwSetWindowSize(m_window, size.width, size.height);
}

void GlWindow::Embed(WindowHandle host)
{
    // Resize takes the lock itself, and so runs before it is taken here.
    Resize(ClientSize(host));

    const auto lock = LockGlfw();
    // The window must still be invisible when it gets its parent, so it is shown only afterwards.
    // Borderless windows are created without focus on show, hence the explicit FocusChild at the
    // end.
    Backend::SetParent(m_window, host);
    m_embedded = true;
    m_host = host;
    glfwSetWindowFocusCallback(m_window, [](GLFWwindow* window, int) { Backend::OnChildFocusChanged(window); });
    glfwShowWindow(m_window);
    Backend::FocusChild(m_window);
}

void GlWindow::AttachUnseen(WindowHandle host)
{
    const auto lock = LockGlfw();
    Backend::AttachUnseen(m_window, host);
    m_embedded = true;
    m_host = host;
}

void GlWindow::Focus()
{
    const auto lock = LockGlfw();
    // A window joined to a host gets the keyboard through the backend, other windows through GLFW.
    if (m_embedded)
        Backend::FocusChild(m_window);
    else
        glfwFocusWindow(m_window);
}

bool GlWindow::HasFocus() const
{
    const auto lock = LockGlfw();
    return glfwGetWindowAttrib(m_window, GLFW_FOCUSED);
}

bool GlWindow::ShouldClose() const
{
    const auto lock = LockGlfw();
    // The host can vanish without GLFW's close flag being set, so both handles are checked. m_host
    // is null until the window is joined, which the test of m_embedded guards.
    return glfwWindowShouldClose(m_window) || (m_embedded && (!WindowExists(m_nativeHandle) || !WindowExists(m_host)));
}

bool GlWindow::IsButtonDown(MouseButton button) const
{
    const auto lock = LockGlfw();
    return glfwGetMouseButton(m_window, kGlfwButtons[static_cast<int>(button)]) == GLFW_PRESS;
}

Point GlWindow::CursorPosition() const
{
    const auto lock = LockGlfw();
    Point position;
    glfwGetCursorPos(m_window, &position.x, &position.y);
    return position;
}

void GlWindow::SetCursor(CursorKind kind)
{
    const auto lock = LockGlfw();
    // A reference to the slot, so the cursor is created on first use and kept until the
    // destructor. If creation fails, the slot stays null, GLFW shows the default arrow, and the
    // next call tries again.
    GLFWcursor*& cursor = m_cursors[static_cast<int>(kind)];
    if (!cursor)
        cursor = glfwCreateStandardCursor(kGlfwCursors[static_cast<int>(kind)]);
    glfwSetCursor(m_window, cursor);
}

std::vector<WindowEvent> GlWindow::PollEvents()
{
    const auto lock = LockGlfw();
    glfwPollEvents();
    // Moves the queue out and leaves an empty one, so each event is returned once.
    return std::exchange(m_events, {});
}

bool UsesDebugContexts()
{
    // Read once per process: later changes to the variable have no effect, and all contexts agree.
    // A variable set to an empty text counts as unset.
    static const bool debug = !EnvironmentVariable("OSTREL_GL_DEBUG").empty();
    return debug;
}

GlWindow* CurrentGlWindow()
{
    // GLFW may only be asked while it is running. The current context is kept per thread, so no
    // other thread can change the answer.
    GLFWwindow* window = IsWindowSystemRunning() ? glfwGetCurrentContext() : nullptr;
    return window ? static_cast<GlWindow*>(glfwGetWindowUserPointer(window)) : nullptr;
}

} // namespace Platform
