/*
 * Turns the left button's presses and clicks into a start and an end point on the table, and shows
 * the arrow between them in the scene.
 */
#include "Ostrel/render/ViewMeasure.h"

#include "Ostrel/host/UIContext.h"

namespace Ostrel
{
namespace
{

glm::dvec3 Transform(const glm::dmat4& matrix, const glm::dvec3& point)
{
    return matrix * glm::dvec4(point, 1.0);
}

} // namespace

void ViewMeasure::CreateArrow()
{
    m_arrow = std::make_unique<MeasureArrow>();
}

void ViewMeasure::DestroyArrow()
{
    m_arrow.reset();
}

void ViewMeasure::Toggle()
{
    m_on = !m_on;
    m_pressPending = m_live = false;
    m_start = m_end = glm::dvec3(0.0);
    if (m_arrow)
        m_arrow->Show(std::nullopt);
}

bool ViewMeasure::TakeClick(const UIContext& input, bool pressIsFree)
{
    if (input.leftButton == InputState::Pressed)
        m_pressPending = pressIsFree;

    // Read before the next statement, which drops the pending press once the button is up.
    const bool clicked = m_pressPending && input.click;
    m_pressPending &= IsDown(input.leftButton) && input.clickCandidate;
    return clicked;
}

void ViewMeasure::PlaceEnd(const glm::dvec3& point, bool clicked)
{
    m_end = point;
    if (!clicked)
        return;
    // The first click finds the measurement not live, so it sets both points and makes it live;
    // the second moves only the end and makes it fixed.
    if (!m_live)
        m_start = m_end;
    m_live = !m_live;
}

bool ViewMeasure::ShowArrow(const glm::dmat4& table, bool cursorInWindow)
{
    const MeasureArrow::Span span{Transform(table, m_start), Transform(table, m_end)};
    return m_arrow->Show(!m_live || cursorInWindow ? std::optional(span) : std::nullopt);
}

} // namespace Ostrel
