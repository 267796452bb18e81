#pragma once

#include "Ostrel/kinematics/RotaryTransform.h"
#include "Ostrel/machine/Machine.h"

#include <glm/mat4x4.hpp>

#include <optional>

namespace Ostrel
{

class ToolpathData;

/// The view's machine: its model, with its kinematics, parts and pose; the host's turn of the machine's axes, which
/// outlasts a new definition until the host resets it; and whether the toolpath gives the tool's axis as a direction
/// rather than as rotary angles, a hint of the view's creation that every rotary transform of the view follows. The
/// part of a view that the axis transformation's task and its reset change alone; loading a definition or models
/// reaches further, into the tools, the toolpath, the checks and the origin. The pose, the drawing, the framing, the
/// read-outs and the gizmo read or move the model, and so the view hands it out (Render::GetMachine). Used under the
/// view lock; the model has a lock of its own for the workers that read it.
class ViewMachine
{
public:
    explicit ViewMachine(bool toolAxisIsDirection) : m_toolAxisIsDirection(toolAxisIsDirection) {}

    Machine& Model() { return m_model; }
    const Machine& Model() const { return m_model; }

    /// Takes up a definition just loaded, which turns the axes as it says: its rotary axes turn the tool as the view's
    /// toolpath gives it (FollowRotaryAxes), and the host's turn of the axes stays.
    void TakeUpDefinition();
    /// Takes up the rotary axes of the definition or of the models just loaded.
    void FollowRotaryAxes();

    /// Turns the machine's axes in the scene, also those of every definition loaded later.
    void SetAxisTransformation(const glm::mat4& matrix);
    /// Back to the orientation that the definition gives, for later definitions too.
    void ResetAxisTransformation();
    /// What the host set, if it set any since the last reset.
    const std::optional<glm::mat4>& AxisTransformation() const { return m_axisTransformation; }

    /// The tool's orientation relative to the workpiece for a toolpath point's rotary values, or its direction.
    RotaryTransform Rotary() const;

    /// From the machine's table, which carries the workpiece, to the scene.
    glm::mat4 TablePlacement() const;
    /// From the tool's frame to the scene.
    glm::mat4 ToolPlacement() const;
    /// From the tool's tip and axes at `position` of `toolpath`, which may be null, to the table.
    glm::mat4 ToolFrameAt(const ToolpathData* toolpath, double position) const;

private:
    Machine m_model;
    std::optional<glm::mat4> m_axisTransformation;
    const bool m_toolAxisIsDirection;
};

} // namespace Ostrel
