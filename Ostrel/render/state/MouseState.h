#pragma once

#include "Platform/Types.h"

#include <glm/vec2.hpp>

#include <optional>

namespace Ostrel
{

/// What the view itself, as opposed to camera and interface, remembers about the mouse.
struct MouseState
{
    double wheelTotal = 0.0;
    bool wasInside = false; ///< The cursor has been in the embedded window, which may have the keyboard.
    Platform::CursorKind cursor = Platform::CursorKind::Arrow;
};

} // namespace Ostrel
