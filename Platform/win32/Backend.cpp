#include "Platform/Backend.h"

#include "Platform/win32/Win32.h"

#define GLFW_EXPOSE_NATIVE_WIN32
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>

namespace Platform
{
namespace
{

void MakeChild(HWND window, HWND parent)
{
    // A child keeps only the clipping that OpenGL needs: captions and frames would draw inside the host, and a popup
    // child would be activated as a top-level window, which waits for the thread of the host's window.
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    SetWindowLongPtrW(window, GWL_STYLE, (style & (WS_CLIPSIBLINGS | WS_CLIPCHILDREN)) | WS_CHILD);
    // The host's thread may be waiting for ours, as it does while it closes the view; a notification sent to it then
    // would never return.
    SetWindowLongPtrW(window, GWL_EXSTYLE, GetWindowLongPtrW(window, GWL_EXSTYLE) | WS_EX_NOPARENTNOTIFY);
    ::SetParent(window, parent);
    // Windows joins the input of a child's thread to its parent's, so that the keyboard can move between them; not
    // every implementation of the interface does it by itself.
    AttachThreadInput(GetCurrentThreadId(), GetWindowThreadProcessId(parent, nullptr), TRUE);
    SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

/// GLFW looks for game controllers through the first of these that loads, and unloads it when it stops. Wine's XInput
/// keeps a thread of its own that goes on after the library is unloaded and then runs into code that is gone, which
/// ends the process; hosts start and stop the window system with their first and last view, so that comes often. The
/// library stays loaded for the life of the process instead, as system libraries may.
void KeepControllerLibraryLoaded()
{
    for (const wchar_t* name :
         {L"xinput1_4.dll", L"xinput1_3.dll", L"xinput9_1_0.dll", L"xinput1_2.dll", L"xinput1_1.dll"})
    {
        HMODULE library = nullptr;
        if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN, name, &library))
            return;
    }
}

} // namespace

bool Backend::Connect()
{
    KeepControllerLibraryLoaded();
    return true;
}

void Backend::Disconnect() {}

WindowHandle Backend::NativeHandle(GLFWwindow* window)
{
    return glfwGetWin32Window(window);
}

void Backend::SetParent(GLFWwindow* window, WindowHandle parent)
{
    MakeChild(glfwGetWin32Window(window), Win32::ToHwnd(parent));
}

void Backend::Detach(GLFWwindow* window)
{
    // Hidden without a redraw, which would have the host's thread erase what the window uncovers, and wait for it.
    HWND native = glfwGetWin32Window(window);
    HWND host = GetParent(native);
    SetWindowPos(native, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOREDRAW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::SetParent(native, nullptr);
    if (host)
        AttachThreadInput(GetCurrentThreadId(), GetWindowThreadProcessId(host, nullptr), FALSE);
    const LONG_PTR style = GetWindowLongPtrW(native, GWL_STYLE);
    SetWindowLongPtrW(native, GWL_STYLE, (style & ~WS_CHILD) | WS_POPUP);
    // Now the host's window may redraw where the view was, when its thread gets to it.
    if (host)
        InvalidateRect(host, nullptr, TRUE);
}

void Backend::AttachUnseen(GLFWwindow*, WindowHandle)
{
    // The window stays a hidden top-level window: the presentation window, a child of the host's, is what the user
    // sees and clicks.
}

void Backend::FocusChild(GLFWwindow* window)
{
    // GLFW would activate the window, which only a top-level window can be; a child takes the keyboard instead. That
    // waits until the host's thread has seen its window lose the keyboard (see WaitServingWindows).
    SetFocus(glfwGetWin32Window(window));
}

void Backend::OnChildFocusChanged(GLFWwindow*)
{
    // Windows sends keys to the window that has the keyboard, whatever is under the pointer.
}

} // namespace Platform
