#include "Ostrel/host/UIContext.h"

#include <glm/geometric.hpp>

namespace Ostrel
{

namespace
{

/// Follows one button from its press to its release, and says whether that release makes a click.
bool FollowClick(InputState button, glm::vec2 cursor, const UIContext::ButtonPlaces& places, glm::vec2& pressPosition,
                 bool& candidate)
{
    if (button == InputState::Pressed)
    {
        candidate = true;
        pressPosition = places.down.value_or(cursor);
    }
    const glm::vec2 now = button == InputState::Released ? places.up.value_or(cursor) : cursor;
    if (glm::distance(pressPosition, now) > UIContext::kClickTolerance)
        candidate = false;
    return button == InputState::Released && candidate;
}

} // namespace

void UIContext::MoveCursor(glm::vec2 position, const ButtonPlaces& left, const ButtonPlaces& right)
{
    cursorMoved = position != cursor;
    cursor = position;
    click = FollowClick(leftButton, cursor, left, pressPosition, clickCandidate);
    rightClick = FollowClick(rightButton, cursor, right, rightPressPosition, rightClickCandidate);
}

void UIContext::TurnWheel(double total)
{
    wheelDelta = total - wheelTotal;
    wheelTotal = total;
}

} // namespace Ostrel
