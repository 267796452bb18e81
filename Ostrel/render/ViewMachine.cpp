#include "Ostrel/render/ViewMachine.h"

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

} // namespace Ostrel
