#pragma once

#include <cstdint>

namespace Ostrel
{

/// A button or key as one frame sees it.
enum class InputState : uint32_t
{
    Pressed = 0,  ///< Went down in this frame.
    Held = 1,     ///< Went down in an earlier frame.
    Released = 2, ///< Came up in this frame.
    Up = 3
};

constexpr bool IsDown(InputState state)
{
    return state == InputState::Pressed || state == InputState::Held;
}

/// The state one frame later.
constexpr InputState Advance(InputState state, bool down)
{
    if (down)
        return IsDown(state) ? InputState::Held : InputState::Pressed;
    return IsDown(state) ? InputState::Released : InputState::Up;
}

} // namespace Ostrel
