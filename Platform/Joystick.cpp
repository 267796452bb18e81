/*
 * Copies a joystick's axes while holding LockGlfw, because the array belongs to GLFW and may
 * change afterwards.
 */
#include "Platform/Joystick.h"

#include "Platform/WindowSystem.h"

#include <GLFW/glfw3.h>

namespace Platform
{

std::vector<float> ReadJoystickAxes(int joystick)
{
    const auto lock = LockGlfw();
    if (!IsWindowSystemRunning() || joystick < 0 || joystick >= kJoystickCount)
        return {};

    int count = 0;
    // Null with a count of 0 when nothing is connected, which makes an empty vector.
    const float* axes = glfwGetJoystickAxes(joystick, &count);
    return {axes, axes + count};
}

} // namespace Platform
