#pragma once

#include <glm/vec3.hpp>

#include <optional>

/// The parts of what the user points at in the scene that reach less than the whole view.
namespace Ostrel
{

class Gnomon;
class ToolpathData;
class ViewCuttingPlane;
class ViewMeasure;

namespace UI
{
class UIManager;
} // namespace UI

/// The point at the end of `move` of `toolpath`, in toolpath coordinates: the point that a hovered move stands for.
/// None without a toolpath or a move, or for a move that the toolpath no longer has.
std::optional<glm::dvec3> EndPointOf(const ToolpathData* toolpath, std::optional<int> move);

/// What turning the measurement on or off reaches: the measurement and the interface, whose read-out it clears.
struct MeasureToggle
{
    ViewMeasure& measure;
    UI::UIManager& ui;
};

/// Turns measuring on or off, forgetting both points and clearing the read-out. The view is to be drawn anew.
void ToggleMeasure(const MeasureToggle& parts);

/// What the gizmos under the mouse reach: the cutting plane, whose gizmo moves it, and the workpiece's gizmo.
struct GizmoMouse
{
    const ViewCuttingPlane& cuttingPlane;
    const Gnomon& workpieceGizmo;
};

/// True while the mouse is over a gizmo or drags one: the camera and a pick leave the left button to it.
bool GizmoHasMouse(const GizmoMouse& parts);

} // namespace Ostrel
