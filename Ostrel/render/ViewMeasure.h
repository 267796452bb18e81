#pragma once

#include "Ostrel/camera/MeasureArrow.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <memory>

namespace Ostrel
{

struct UIContext;

/// A measurement between two points that the user clicks in the scene, and the arrow that shows it: the part of a view
/// that the measuring command turns on and off and the left button drives. The first click starts a measurement, whose
/// end then follows the cursor, and the second fixes the end. Its points are in the table's coordinates, so that they
/// move with the workpiece. Used under the view lock.
class ViewMeasure
{
public:
    /// Not in a hidden view, which draws nothing.
    void CreateArrow();
    /// On the render thread, while the context that drew the arrow lives.
    void DestroyArrow();
    /// Null in a hidden view.
    MeasureArrow* Arrow() const { return m_arrow.get(); }

    bool IsOn() const { return m_on; }

    /// Turns measuring on or off, forgets both points, and hides the arrow.
    void Toggle();

    /// The left button went down in the scene, and that may still become a click: the camera does not drag for it.
    bool PressPending() const { return m_pressPending; }
    /// The press went to something else, as the key that cycles the tool's display while both buttons are held.
    void DropPress() { m_pressPending = false; }

    /// Follows the left button through this frame's input: a press in the scene that nothing else takes (`pressIsFree`)
    /// may become a click. True for the frame in which it did.
    bool TakeClick(const UIContext& input, bool pressIsFree);

    /// Whether this frame places the end: on a click, and between the clicks.
    bool PlacesEnd(bool clicked) const { return clicked || m_live; }

    /// Puts the end at `point` of the table; a click also starts the measurement there or ends the one under way.
    void PlaceEnd(const glm::dvec3& point, bool clicked);

    /// Whether the end follows the cursor.
    bool IsLive() const { return m_live; }
    const glm::dvec3& Start() const { return m_start; }
    const glm::dvec3& End() const { return m_end; }

    /// Shows the arrow from the start to the end as `table` places them in the scene, but not while the end follows a
    /// cursor that has left the window. True when that changes the picture.
    bool ShowArrow(const glm::dmat4& table, bool cursorInWindow);

private:
    std::unique_ptr<MeasureArrow> m_arrow;
    bool m_on = false;
    bool m_pressPending = false;
    bool m_live = false;
    glm::dvec3 m_start{0.0};
    glm::dvec3 m_end{0.0};
};

} // namespace Ostrel
