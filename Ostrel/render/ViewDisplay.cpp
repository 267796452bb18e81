/*
 * Holds the view's display choices and ties the projection menu to the camera.
 */
#include "Ostrel/render/ViewDisplay.h"

#include "Ostrel/camera/Camera.h"

#include <utility>

namespace Ostrel
{

void ViewDisplay::CycleToolDisplay()
{
    constexpr int kModeCount = 3;
    // The remainder wraps the modes: 0, 1, 2, then 0 again.
    m_toolDisplay = ToolDisplayMode{(static_cast<int>(m_toolDisplay) + 1) % kModeCount};
}

bool ViewDisplay::TakeSlotAxesChange()
{
    // Reading clears the flag, so a change is reported once.
    return std::exchange(m_slotAxesChanged, false);
}

void ViewDisplay::ChooseProjection(Projection projection)
{
    // Any other projection leaves both menu entries unchecked.
    m_projectionInMenu = projection == Projection::Perspective || projection == Projection::Orthographic;
}

bool ViewDisplay::Checks(Projection entry, bool perspective) const
{
    return m_projectionInMenu && perspective == (entry == Projection::Perspective);
}

void ProjectionChoice::Choose(Projection projection) const
{
    // Without a camera the menu's state stays unchanged too.
    if (!camera)
        return;
    camera->perspective = projection == Projection::Perspective;
    display.ChooseProjection(projection);
}

} // namespace Ostrel
