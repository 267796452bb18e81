#pragma once

#include "Platform/Types.h"

// Wide-text forms of everything: text is UTF-16 here.
#ifndef UNICODE
#define UNICODE
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>
#include <string_view>

/// What the Windows backend's files share.
namespace Platform::Win32
{

inline HWND ToHwnd(WindowHandle window)
{
    return static_cast<HWND>(window);
}

/// The module that holds this code, so that its window classes belong to it and not to the host.
HINSTANCE ThisModule();

/// An exported function of a loaded module, or null. GetProcAddress gives every function one type, which stands for
/// none.
template <class Function>
Function* FindFunction(HMODULE module, const char* name)
{
    return module ? reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

/// Whether a presentation window saw the button go down and not yet up. Windows tells other threads the state of the
/// buttons through GetAsyncKeyState, but Wine answers that from a copy up to 50 ms old: a button pressed just now would
/// seem to be up already.
bool IsHeldByPresentationWindow(MouseButton button);

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view wide);

} // namespace Platform::Win32
