/*
 * Keeps the host's axis matrix and the direction flag beside the model, and applies them to it
 * again after a load. The placements multiply the model's matrix by a transform of its kinematics,
 * so they follow the current pose. ToolFrameAt works from the toolpath instead and stays relative
 * to the table.
 */
#include "Ostrel/render/ViewMachine.h"

#include "Ostrel/toolpath/MoveGeometry.h"
#include "Ostrel/toolpath/ToolpathData.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Ostrel
{

void ViewMachine::TakeUpDefinition()
{
    FollowRotaryAxes();
    if (m_axisTransformation)
        m_model.SetAxisTransformation(*m_axisTransformation);
}

void ViewMachine::FollowRotaryAxes()
{
    m_model.ConfigureRotaryTransform(m_toolAxisIsDirection);
}

void ViewMachine::SetAxisTransformation(const glm::mat4& matrix)
{
    m_axisTransformation = matrix;
    m_model.SetAxisTransformation(matrix);
}

void ViewMachine::ResetAxisTransformation()
{
    m_model.ResetAxisTransformation();
    m_axisTransformation.reset();
}

RotaryTransform ViewMachine::Rotary() const
{
    RotaryTransform rotary = m_model.GetKinematics().GetRotaryTransform();
    rotary.SetDirectionMode(m_toolAxisIsDirection);
    return rotary;
}

glm::mat4 ViewMachine::TablePlacement() const
{
    return m_model.ModelMatrix() * glm::mat4(m_model.GetKinematics().TableTransform());
}

glm::mat4 ViewMachine::ToolPlacement() const
{
    return m_model.ModelMatrix() * glm::mat4(m_model.GetKinematics().ToolTransform());
}

glm::mat4 ViewMachine::ToolFrameAt(const ToolpathData* toolpath, double position) const
{
    const MoveState state = toolpath ? toolpath->GetMoveState(toolpath->times, position, false) : MoveState();
    // Without a valid move the tool's frame coincides with the table's.
    if (!state.valid)
        return glm::mat4(1.0f);

    const InterpolatedMove tool = state.Interpolate();
    // The rotation about the tip applies first, then the shift to the tip's position; both are in
    // doubles and narrowed to floats only on return.
    return glm::translate(glm::dmat4(1.0), tool.position) * Rotary().GetMatrix(tool.toolAxis);
}

} // namespace Ostrel
