/*
 * Follows a drag from press to release and returns its rectangle once, on release, unless Cancel
 * came first.
 */
#include "Ostrel/ui/toolkit/MouseSelection.h"

#include <glm/common.hpp>

namespace Ostrel::UI
{

void MouseSelection::OnPressInside()
{
    m_active = true;
    m_start = m_end = GetSurface().Cursor();
}

void MouseSelection::OnDrag()
{
    m_end = glm::clamp(GetSurface().Cursor(), 0.0f, 1.0f);
}

std::optional<SelectionRectangle> MouseSelection::Draw()
{
    Update();
    if (!m_active)
        return std::nullopt;

    m_active = IsDown(Context().leftButton);
    if (!m_active)
        OnDrag(); // the last stretch of a quick drag arrives with the release
    const glm::vec2 low = glm::min(m_start, m_end);
    const glm::vec2 high = glm::max(m_start, m_end);
    // In the order left, top, right, bottom; a click without movement gives a rectangle of no
    // size.
    if (!m_active)
        return SelectionRectangle{low.x, high.y, high.x, low.y};

    // At would also use the corner as the pivot, so the pivot is set apart.
    m_band.Place(At(low).Pivoted(kBottomLeft).Sized(OfWidth(high.x - low.x), OfHeight(high.y - low.y)));
    m_band.Draw(Theme().selectionRectangle);
    return std::nullopt;
}

} // namespace Ostrel::UI
