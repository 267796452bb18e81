#include "Ostrel/host/UIContext.h"

#include <glm/geometric.hpp>

namespace Ostrel
{

void UIContext::MoveCursor(glm::vec2 position)
{
    cursorMoved = position != cursor;
    cursor = position;

    if (leftButton == InputState::Pressed)
    {
        clickCandidate = true;
        pressPosition = cursor;
    }
    if (glm::distance(pressPosition, cursor) > kClickTolerance)
        clickCandidate = false;
    click = leftButton == InputState::Released && clickCandidate;
}

void UIContext::TurnWheel(double total)
{
    wheelDelta = total - wheelTotal;
    wheelTotal = total;
}

} // namespace Ostrel
