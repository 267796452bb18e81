/// Mouse, keys and focus, as far as the view handles them itself.
#include "Ostrel/render/Render.h"

#include "Ostrel/camera/Camera.h"
#include "Ostrel/render/Mouse3dLink.h"
#include "Ostrel/render/SimpleWnd.h"
#include "Ostrel/render/steps/Picking.h"
#include "Ostrel/toolpath/ToolpathRenderer.h"
#include "Ostrel/ui/UIManager.h"
#include "Platform/GlWindow.h"

namespace Ostrel
{
namespace
{

using Platform::Key;

/// In the order of Platform::MouseButton.
constexpr InputState UIContext::*kButtons[] = {&UIContext::leftButton, &UIContext::rightButton,
                                               &UIContext::middleButton};

// Each row ties a key to the context field that holds its state. PollInput walks the table once
// per poll, so a further key needs a row here and a field in UIContext.
constexpr std::pair<Key, InputState UIContext::*> kKeys[] = {
    {Key::LeftShift, &UIContext::leftShift},
    {Key::RightShift, &UIContext::rightShift},
    {Key::LeftControl, &UIContext::leftControl},
    {Key::RightControl, &UIContext::rightControl},
    {Key::LeftAlt, &UIContext::leftAlt},
    {Key::RightAlt, &UIContext::rightAlt},
    {Key::T, &UIContext::keyT},
};

bool AnyButtonIs(const UIContext& context, InputState state)
{
    // The entries of kButtons are pointers to members, so `context.*button` reads that button's
    // state from the context at hand.
    return std::ranges::any_of(kButtons, [&](auto button) { return context.*button == state; });
}

bool IsCursorOutside(const UIContext& context)
{
    // Both comparisons are strict, so the borders count as inside: in a window 800 wide, x = 0 and
    // x = 800 are inside, while -1 and 801 are outside.
    return glm::any(glm::lessThan(context.cursor, glm::vec2(0.0f))) ||
           glm::any(glm::greaterThan(context.cursor, context.windowSize));
}

void PollMouse(const Platform::GlWindow& window, double wheelTotal, UIContext& context)
{
    context.TurnWheel(wheelTotal);
    // The index serves both as the MouseButton value and as the place in kButtons, which is why
    // the two orders have to agree. The new state is worked out from the previous one, so a second
    // poll within a frame would move it on twice.
    for (int i = 0; i < Platform::kMouseButtonCount; ++i)
        context.*kButtons[i] = Advance(context.*kButtons[i], window.IsButtonDown(Platform::MouseButton{i}));

    const Platform::Point cursor = window.CursorPosition();
    context.MoveCursor({cursor.x, cursor.y});
}

void PollMouse(SimpleWnd& window, UIContext& context)
{
    context.TurnWheel(window.WheelTotal());
    const SimpleWnd::ButtonPoll poll = window.PollButtons();
    // The states come ready-made from the window's own poll, so they are copied here instead of
    // being advanced from the previous ones.
    for (int i = 0; i < Platform::kMouseButtonCount; ++i)
        context.*kButtons[i] = poll.states[i];

    // The window's thread reads each press and release some time before this poll, and the cursor may have moved on
    // since: they are where their messages say they happened.
    const auto inFrame = [&](const std::optional<Platform::Point>& point) -> std::optional<glm::vec2>
    {
        if (!point)
            return std::nullopt;
        // The cursor and the places of the presses go through the same scaling, which keeps them
        // comparable with each other in the frame's pixels.
        return glm::vec2(point->x, point->y) * context.offscreenScale;
    };
    const auto placesOf = [&](Platform::MouseButton button)
    {
        const SimpleWnd::ButtonPoll::Places& places = poll.places[static_cast<int>(button)];
        return UIContext::ButtonPlaces{inFrame(places.down), inFrame(places.up)};
    };
    context.MoveCursor(*inFrame(Platform::CursorPositionIn(window.Handle())), placesOf(Platform::MouseButton::Left),
                       placesOf(Platform::MouseButton::Right));
}

} // namespace

void Render::FollowFocus()
{
    const bool focused = Platform::IsInForeground(m_context.hostWindow) || m_window->HasFocus();
    // The exchange stores the new focus and yields the old one, so the reconnection happens on the
    // change from unfocused to focused and not in each focused frame. The host's window in the
    // foreground counts as focus too.
    if (!std::exchange(m_context.focused, focused) && focused)
        m_mouse3d->Reconnect();
}

void Render::HandFocusBack()
{
    // Without a host window there is nothing to hand the focus to, and while a presentation window
    // exists the focus stays where it is.
    if (!m_context.hostWindow || m_presentation)
        return;

    // An embedded view keeps the keyboard only while it is being used, so that the host's shortcuts go on working.
    const bool hasFocus = m_window->HasFocus();
    // A camera drag or a text field in use still needs the keyboard, so neither of the two ways of
    // handing back below applies during them.
    const bool mayHandBack = hasFocus && !m_camera->IsDragging() && !m_ui->IsEditingText();
    bool handBack = mayHandBack && AnyButtonIs(m_context, InputState::Released);

    // `wasInside` remembers that the cursor has been in the view and that its leaving is still to
    // be dealt with. It keeps the second way of handing back from being repeated in each frame
    // that the cursor spends outside.
    if (!IsCursorOutside(m_context))
        m_mouse.wasInside = true;
    else if (m_mouse.wasInside)
    {
        // Leaving with a button held does not count yet. `wasInside` then stays true while the
        // view has the focus, so a later frame tries again: a drag that ends outside hands the
        // focus back once no button is held. Without the focus there is nothing to give, and the
        // flag is cleared until the cursor returns.
        const bool left = mayHandBack && !AnyButtonIs(m_context, InputState::Held);
        m_mouse.wasInside = hasFocus && !left;
        handBack |= left;
    }

    if (handBack)
        Platform::MakeForeground(m_hostWindow);
}

void Render::PollInput()
{
    if (m_presentation)
        PollMouse(*m_presentation, m_context);
    else
        PollMouse(*m_window, m_mouse.wheelTotal, m_context);

    // The keyboard is read once and kept, so that all keys of the table are judged by the same
    // snapshot.
    m_keyboard = Platform::ReadKeyboard(GetWindowHandle());
    for (const auto& [key, state] : kKeys)
        m_context.*state = Advance(m_context.*state, m_keyboard.IsDown(key));
}

void Render::UpdateCamera()
{
    m_camera->frameFactor = m_frame.StepFactor();
    m_camera->toolpathModel = m_toolpath.Renderer()->model;
    // A left press that may still become a measuring click must not turn the camera. Once it is no
    // click candidate any more, the drag is the camera's, unless a gizmo has the mouse. This is
    // set before Update so that the camera moves by this frame's answer.
    m_camera->leftDragPermitted =
        !(m_measure.PressPending() && m_context.clickCandidate) && !GizmoHasMouse({m_cuttingPlane, *m_workpieceGizmo});
    m_camera->Update(m_bindings, m_frame.cursorOverUI, EndPointOf(GetToolpath(), m_hover.move));
}

void Render::ReportRightClick()
{
    if (m_context.rightClick)
        ReportTask(m_channels.Sink(), TaskKind::RightClick);
}

void Render::HandleFitRequest()
{
    // The middle button is handed to the bindings as a possible trigger, and they decide whether
    // it or another input means a fit. Over the interface the request is ignored.
    const bool middleClick = m_context.middleButton == InputState::Pressed;
    if (!m_frame.cursorOverUI && m_bindings.IsTriggered(InputAction::Fit, middleClick))
        SetView(StandardView::Fit);
}

void Render::CycleToolDisplayMode()
{
    const bool bothButtonsHeld = m_context.leftButton == InputState::Held && m_context.rightButton == InputState::Held;
    if (m_context.keyT != InputState::Pressed || !bothButtonsHeld)
        return;

    m_display.CycleToolDisplay();
    // The two held buttons were part of this shortcut. Without these two calls, letting them go
    // could still count as a right click or place an end of the measurement.
    m_context.rightClickCandidate = false;
    m_measure.DropPress();
    RequestRedraw();
}

void Render::UpdateCursor()
{
    // Later tests override earlier ones: a text field wins over an active selection, and that wins
    // over a gizmo.
    Platform::CursorKind wanted =
        GizmoHasMouse({m_cuttingPlane, *m_workpieceGizmo}) ? Platform::CursorKind::Hand : Platform::CursorKind::Arrow;
    if (m_ui->GetState().selectionActive)
        wanted = Platform::CursorKind::Crosshair;
    if (m_ui->IsMouseOverField())
        wanted = Platform::CursorKind::IBeam;
    // The exchange remembers the new shape and returns the old one, so the windows are told just
    // when the shape changes.
    if (std::exchange(m_mouse.cursor, wanted) == wanted)
        return;

    m_window->SetCursor(wanted);
    if (m_presentation)
        m_presentation->SetCursor(wanted);
}

} // namespace Ostrel
