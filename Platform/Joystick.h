#pragma once

#include <vector>

namespace Platform
{

/// Joysticks are numbered from 0 to kJoystickCount - 1.
inline constexpr int kJoystickCount = 16;

/// The positions of a joystick's axes, each from -1 to 1. Empty when that joystick is not connected.
std::vector<float> ReadJoystickAxes(int joystick);

} // namespace Platform
