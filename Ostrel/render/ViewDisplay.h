#pragma once

#include "Ostrel/Camera.h"
#include "Ostrel/render/FrameTasks.h"

namespace Ostrel
{

enum class ToolDisplayMode
{
    Meshes,
    MeshesAndOutlines, ///< The outlines are those of the parts as the GPU cuts with them.
    Outlines
};

/// How the view draws the tool, which axes it shows, and whether the camera's projection is one that the View menu
/// offers: the part of a view that the axes' commands and switches, the toolbar and the key that cycles the tool's
/// display change, and that the drawing reads. Used under the view lock.
class ViewDisplay
{
public:
    /// Meshes, then meshes and outlines, then outlines, and round again.
    void CycleToolDisplay();
    ToolDisplayMode ToolDisplay() const { return m_toolDisplay; }
    bool DrawsToolMeshes() const { return m_toolDisplay != ToolDisplayMode::Outlines; }
    bool DrawsToolOutlines() const { return m_toolDisplay != ToolDisplayMode::Meshes; }

    // The switches of the host's questions and commands (Switches.h) keep their answers here.
    bool& MachineAxesShown() { return m_machineAxesShown; }
    bool& WorkpieceAxesShown() { return m_workpieceAxesShown; }
    bool& SlotAxesShown() { return m_slotAxesShown; }
    bool MachineAxesShown() const { return m_machineAxesShown; }
    bool WorkpieceAxesShown() const { return m_workpieceAxesShown; }

    /// The toolbar's origin button: the machine's and the workpiece's axes both follow the workpiece's, flipped.
    void ToggleOrigins() { m_machineAxesShown = m_workpieceAxesShown = !m_workpieceAxesShown; }

    /// The machine's indicators of the slots' axes are to be built anew: they are shown or hidden, or the slots or the
    /// machine changed. TakeSlotAxesChange says so once.
    void ChangeSlotAxes() { m_slotAxesChanged = true; }
    bool TakeSlotAxesChange();

    /// The projection that the host or the View menu chose; any but those that the menu offers leaves both of its
    /// entries unchecked.
    void ChooseProjection(Projection projection);
    bool Checks(Projection entry, bool perspective) const;

private:
    ToolDisplayMode m_toolDisplay = ToolDisplayMode::Meshes;
    bool m_machineAxesShown = false;
    bool m_workpieceAxesShown = false;
    bool m_slotAxesShown = false;
    bool m_slotAxesChanged = false;
    bool m_projectionInMenu = true;
};

/// What the host's or the View menu's choice of projection reaches: the camera, which a hidden view lacks and which
/// then keeps nothing, and the display, which checks the menu's entry.
struct ProjectionChoice
{
    using IsRecordOfParts = void;

    Camera* camera;
    ViewDisplay& display;

    void Choose(Projection projection) const;
};

template <>
ProjectionChoice PartsOf<ProjectionChoice>(Render& view);

} // namespace Ostrel
