#include "Platform/Backend.h"

#include "Platform/win32/Win32.h"

#define GLFW_EXPOSE_NATIVE_WIN32
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>

namespace Platform
{
namespace
{

/// Far enough outside any parent that none of the window is ever drawn.
constexpr int kFarOutside = -30000;

void MakeChild(HWND window, HWND parent, int x, int y)
{
    // A child keeps only what says that it is one; captions, frames and the rest would draw inside the host.
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    SetWindowLongPtrW(window, GWL_STYLE, (style & (WS_POPUP | WS_CHILD)) | WS_CHILD);
    ::SetParent(window, parent);
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

} // namespace

bool Backend::Connect()
{
    return true;
}

void Backend::Disconnect() {}

WindowHandle Backend::NativeHandle(GLFWwindow* window)
{
    return glfwGetWin32Window(window);
}

void Backend::SetParent(GLFWwindow* window, WindowHandle parent)
{
    HWND native = glfwGetWin32Window(window);
    if (parent)
    {
        MakeChild(native, Win32::ToHwnd(parent), 0, 0);
        return;
    }

    // A top-level window again, undecorated as it was created.
    ::SetParent(native, nullptr);
    const LONG_PTR style = GetWindowLongPtrW(native, GWL_STYLE);
    SetWindowLongPtrW(native, GWL_STYLE, (style & ~WS_CHILD) | WS_POPUP);
    SetWindowPos(native, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void Backend::AttachUnseen(GLFWwindow* window, WindowHandle host)
{
    // Only a visible window can have the keyboard, so it is shown where its parent clips all of it.
    HWND native = glfwGetWin32Window(window);
    MakeChild(native, Win32::ToHwnd(host), kFarOutside, kFarOutside);
    ShowWindow(native, SW_SHOWNA);
}

void Backend::FocusChild(GLFWwindow* window)
{
    // GLFW would activate the window, which only a top-level window can be; a child takes the keyboard instead.
    SetFocus(glfwGetWin32Window(window));
}

void Backend::OnChildFocusChanged(GLFWwindow*)
{
    // Windows sends keys to the window that has the keyboard, whatever is under the pointer.
}

} // namespace Platform
