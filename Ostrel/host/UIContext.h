#pragma once

#include "Ostrel/host/InputState.h"
#include "Ostrel/host/UiLabelTable.h"
#include "Platform/Types.h"

#include <glm/vec2.hpp>

#include <optional>
#include <stop_token>
#include <string>

namespace Platform
{
class GlWindow;
}

namespace Ostrel
{

/// A view's window and input state, shared by the frame loop, the camera, the overlays and every element of the
/// interface. Positions are window pixels from the top-left corner.
struct UIContext
{
    static constexpr uint32_t kBaseDpi = 96;

    /// A press and its release make a click when the cursor stays this close in between.
    static constexpr float kClickTolerance = 2.0f;

    /// Where this frame's press and release of a button happened, from a window that reports each with its position.
    /// Without one, it is taken where the frame finds the cursor, which may have moved on since.
    struct ButtonPlaces
    {
        std::optional<glm::vec2> down;
        std::optional<glm::vec2> up;
    };

    /// Takes this frame's cursor, after the buttons, and derives `cursorMoved` and the clicks.
    void MoveCursor(glm::vec2 position, const ButtonPlaces& left = {}, const ButtonPlaces& right = {});

    /// Takes the sum of all wheel notches so far, and derives `wheelDelta`.
    void TurnWheel(double total);

    bool IsCursorInWindow() const
    {
        return cursor.x > 0.0f && cursor.y > 0.0f && cursor.x < windowSize.x && cursor.y < windowSize.y;
    }

    // Window
    Platform::GlWindow* window = nullptr;
    Platform::WindowHandle nativeWindow = nullptr;
    Platform::WindowHandle hostWindow = nullptr; ///< Null for standalone and hidden views.
    std::stop_token closing;                     ///< Requested when the view closes; hand it to dialogs.
    bool focused = true;
    glm::vec2 windowSize{0.0f};
    glm::uvec2 dpi{kBaseDpi};
    glm::vec2 dpiScale{1.0f};
    float offscreenScale = 1.0f; ///< Frame pixels per pixel of the presentation window.

    // Mouse
    glm::vec2 cursor{-1.0f};       ///< Outside the window until the first poll says where it is.
    glm::vec2 pressPosition{0.0f}; ///< Where the left button went down.
    bool cursorMoved = false;
    bool click = false; ///< The left button was released in this frame, and had not been dragged.
    bool clickCandidate = false;
    glm::vec2 rightPressPosition{0.0f};
    bool rightClick = false; ///< The right button was released in this frame, and had not been dragged.
    bool rightClickCandidate = false;
    InputState leftButton = InputState::Up;
    InputState rightButton = InputState::Up;
    InputState middleButton = InputState::Up;
    double wheelTotal = 0.0;
    double wheelDelta = 0.0; ///< Notches in this frame, positive forwards.

    // Keys
    InputState leftShift = InputState::Up;
    InputState rightShift = InputState::Up;
    InputState leftControl = InputState::Up;
    InputState rightControl = InputState::Up;
    InputState leftAlt = InputState::Up;
    InputState rightAlt = InputState::Up;
    InputState keyT = InputState::Up;

    // Typing; the text field that has the keyboard consumes and clears these.
    int32_t leftArrowCount = 0;
    int32_t rightArrowCount = 0;
    int32_t deleteCount = 0;
    int32_t backspaceCount = 0;
    std::u16string textInput; ///< Grows only while `textInputActive`.
    bool textInputActive = false;
    bool enterPressed = false;
    bool keyboardFocusTaken = false; ///< A text field took the keyboard from the host, and owes it back.

    // Settings
    UiLabelTable labels;
    bool operationListsEnabled = true;
    float toolpathLineWidth = 1.0f;
    float toolpathLineWidthLarge = 2.0f;
    float toolpathPointSize = 4.0f;
    float toolpathPointSizeLarge = 7.0f;
};

} // namespace Ostrel
