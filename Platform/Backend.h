#pragma once

#include "Platform/Types.h"

struct GLFWwindow;

/// What the portable half of this folder needs from an operating system's backend. Not for use outside Platform/.
/// Everything here is called under LockGlfw.
namespace Platform::Backend
{

/// Called right after GLFW has started; false makes the start fail.
bool Connect();

/// Called right before GLFW stops.
void Disconnect();

WindowHandle NativeHandle(GLFWwindow* window);

/// Makes an invisible, undecorated window a child of `parent`, at its top-left corner.
void SetParent(GLFWwindow* window, WindowHandle parent);

/// Hides a window that went through SetParent or AttachUnseen and makes it top-level again, without drawing anything of
/// the host's: the host's thread may be waiting for ours.
void Detach(GLFWwindow* window);

/// Prepares an invisible window to take the keyboard on behalf of `host`, without ever being seen.
void AttachUnseen(GLFWwindow* window, WindowHandle host);

/// Gives the keyboard to a window that went through SetParent or AttachUnseen.
void FocusChild(GLFWwindow* window);

/// Such a window may have gained or lost the keyboard.
void OnChildFocusChanged(GLFWwindow* window);

} // namespace Platform::Backend
