/*
 * Turns the input of each frame into moves of the underlying camera model. Update takes the wheel,
 * then the buttons, then the joystick, and lets the animation have the last step. The drag under
 * way is the state that links them: one drag runs at a time, and the wheel is ignored while it is
 * an orbit. Cursor and joystick moves are differences from the last reading, so the stored
 * readings must be renewed after use, not before.
 */
#include "Ostrel/camera/Camera.h"

#include "Ostrel/host/InputBindings.h"
#include "Ostrel/host/UIContext.h"
#include "Platform/Joystick.h"

#include <algorithm>
#include <cmath>

namespace Ostrel
{

namespace
{

/// A drag across the whole window turns the view by this many degrees.
constexpr double kDragRotation = 400.0;
// A drag of 400 pixels makes 5 zoom steps.
constexpr double kZoomStepsPerPixel = 5.0 / 400.0;

/// What a joystick axis does over one unit of its travel.
constexpr float kJoystickRadians = 5.0f;
constexpr float kJoystickDistance = 2000.0f;
constexpr float kJoystickZoomSteps = 20.0f;
constexpr float kJoystickDeadZone = 1e-7f;

template <class T>
bool SetIfPresent(const ShaderProgram& program, std::string_view uniform, const T& value)
{
    return program.Set(uniform, value).HasUniform(uniform);
}

} // namespace

Camera::Camera(const UIContext* context, int width, int height, const glm::vec3& eye, float fieldOfViewDegrees)
    : CameraModel({width, height}, eye, fieldOfViewDegrees), m_context(context)
{
    // Takes the first joystick with exactly six axes. Its present reading becomes the baseline, so
    // an axis that is off centre at the start does not make the view jump.
    for (int joystick = 0; m_context && !m_joystick && joystick < Platform::kJoystickCount; ++joystick)
    {
        if (const std::vector<float> axes = Platform::ReadJoystickAxes(joystick); axes.size() == m_previousAxes.size())
        {
            m_joystick = joystick;
            std::ranges::copy(axes, m_previousAxes.begin());
        }
    }
}

void Camera::Update(const InputBindings& bindings, bool cursorOverUI, const HoveredPoint& hovered)
{
    if (m_context)
    {
        cursor = m_context->cursor;
        HandleWheel(bindings, cursorOverUI, hovered);
        // ContinueLeftDrag dereferences the previous cursor, so the buttons wait for the second
        // frame. Storing the cursor before this call would make each movement zero.
        if (m_previousCursor)
            HandleButtons(bindings, cursorOverUI, hovered);
        m_previousCursor = cursor;
    }
    PollJoystick();
    Animate();
}

bool Camera::IsDragging() const
{
    return m_drag != Drag::None && m_drag != Drag::Zoom;
}

void Camera::HandleWheel(const InputBindings& bindings, bool cursorOverUI, const HoveredPoint& hovered)
{
    const double notches = m_context->wheelDelta;
    const bool triggered = bindings.IsTriggered(InputAction::ZoomForwards, notches != 0.0) ||
                           bindings.IsTriggered(InputAction::ZoomBackwards, notches != 0.0);
    // Once past this test, a fired action decides the direction, whatever the sign of the notches;
    // without one, the sign itself does.
    if (!triggered || cursorOverUI || m_drag == Drag::Orbit)
        return;

    SetPivotUnderCursor(hovered);
    if (bindings.HasFired(InputAction::ZoomForwards))
        Zoom(std::abs(notches));
    else if (bindings.HasFired(InputAction::ZoomBackwards))
        Zoom(-std::abs(notches));
    else
        Zoom(notches);
}

void Camera::HandleButtons(const InputBindings& bindings, bool cursorOverUI, const HoveredPoint& hovered)
{
    const InputState left = m_context->leftButton;
    const InputState right = m_context->rightButton;
    // The UI blocks only the start of a drag: one begun over the scene goes on when the cursor
    // crosses a panel. A press during another drag changes neither the pivot nor the drag.
    const auto begin = [&](Drag drag)
    {
        if (cursorOverUI || m_drag != Drag::None)
            return;
        SetPivotUnderCursor(hovered);
        m_drag = drag;
    };

    if (bindings.IsTriggered(InputAction::BeginNavigation, left == InputState::Pressed) && !zoomWindowMode)
        begin(leftDragMode == LeftDragMode::Orbit ? Drag::Orbit
              : leftDragMode == LeftDragMode::Pan ? Drag::LeftPan
                                                  : Drag::Zoom);
    if (bindings.IsTriggered(InputAction::ContinueNavigation, left == InputState::Held) && !animation &&
        leftDragPermitted)
        ContinueLeftDrag();
    if (bindings.IsTriggered(InputAction::EndNavigation, left == InputState::Released))
        m_drag = Drag::None;

    if (bindings.IsTriggered(InputAction::BeginPan, right == InputState::Pressed))
        begin(Drag::RightPan);
    // From here on only a right pan is meant, so letting go of the right button does not end a
    // drag of the left one.
    if (m_drag != Drag::RightPan)
        return;
    if (bindings.IsTriggered(InputAction::ContinuePan, right == InputState::Held) && !animation)
        PanTo(cursor.x, cursor.y, false);
    if (bindings.IsTriggered(InputAction::EndPan, right == InputState::Released))
        m_drag = Drag::None;
}

void Camera::ContinueLeftDrag()
{
    const glm::dvec2 moved = cursor - *m_previousCursor;
    // Scaled by the window, not by pixels: 80 pixels down a window 800 high give -400 * 80 / 800 =
    // -40 degrees. Panning gets the cursor's position instead of the movement.
    if (m_drag == Drag::Orbit && moved != glm::dvec2(0.0))
        Orbit(-kDragRotation * moved.y / viewport.y, -kDragRotation * moved.x / viewport.x);
    else if (m_drag == Drag::LeftPan)
        PanTo(cursor.x, cursor.y, false);
    else if (m_drag == Drag::Zoom)
        Zoom(-kZoomStepsPerPixel * moved.y);
}

/// The view follows the changes of the axes, not their deflection. Axes 0 to 2 move it and axes 3 to 5 turn it.
void Camera::PollJoystick()
{
    if (!m_joystick || mouse3dActive)
        return;
    const std::vector<float> axes = Platform::ReadJoystickAxes(*m_joystick);
    // A reading of another length cannot be compared with the baseline, which stays as it is until
    // six axes are back.
    if (axes.size() != m_previousAxes.size())
        return;

    const auto takeChange = [&](size_t first) -> std::optional<glm::vec3>
    {
        const auto triple = [&](const auto& all) { return glm::vec3(all[first], all[first + 1], all[first + 2]); };
        const glm::vec3 change = triple(axes) - triple(m_previousAxes);
        // The baseline is not moved for so small a change, so a very slow push adds up until it
        // counts.
        if (glm::length(change) <= kJoystickDeadZone)
            return std::nullopt;
        std::copy_n(&axes[first], 3, &m_previousAxes[first]);
        return change;
    };

    // Each triple has its own baseline, so turning and pushing in the same frame both take effect.
    // A change of 0.1 on axis 5 turns by 5 * 0.1 = 0.5 radians.
    if (const std::optional<glm::vec3> turn = takeChange(3))
        RotateAboutBoxCentre(kJoystickRadians * turn->z, -kJoystickRadians * turn->x, -kJoystickRadians * turn->y);
    if (const std::optional<glm::vec3> push = takeChange(0))
    {
        const glm::vec3 shift = kJoystickDistance * *push;
        // Without perspective the y part of a push becomes zoom instead of a shift: 0.1 makes 20 *
        // 0.1 = 2 steps.
        Translate(shift.x, perspective ? shift.y : 0.0f, shift.z);
        if (!perspective)
            ZoomAboutBoxCentre(kJoystickZoomSteps * push->y);
    }
    UpdateMatrices();
}

CameraUniforms Camera::Uniforms() const
{
    // Parallel rays come from no point, but one well outside the scene lights it almost as they would.
    const double standOff = sceneBox.DiagonalLength() + pose.orthoWidth;
    // Half the diagonal would already reach the box's corners, so the point lies outside the box
    // even at a small width. A diagonal of 300 and a width of 200 put it 500 behind the centre.
    const glm::dvec3 farBack = glm::dvec3(sceneBox.Center()) - glm::normalize(pose.forward) * standOff;
    return {.camMatrix = camMatrix, .view = view, .projection = projection, .camPos = perspective ? pose.eye : farBack};
}

bool Camera::ApplyCamMatrix(const ShaderProgram& program) const
{
    return SetIfPresent(program, "camMatrix", camMatrix);
}

} // namespace Ostrel
