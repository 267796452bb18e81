/*
 * Reduces the machine's two axis chains to at most two rotary axes and one spindle frame, so that
 * an orientation costs two rotations instead of a walk along the chains. The constructor takes
 * axes from the table first and from the head while a place is left. GetMatrix multiplies them and
 * keeps the result for a repeated input.
 */
#include "Ostrel/kinematics/RotaryTransform.h"

#include "Quarrix/Source/math/Bases.h"

#include <cmath>

namespace Ostrel
{
namespace
{

glm::dmat4 FrameAlong(const glm::vec3& direction)
{
    const float length = glm::length(direction);
    // Zero, subnormal, infinite and NaN lengths all stop here, before the division.
    if (!std::isnormal(length))
        return glm::dmat4(1.0);

    const glm::vec3 normal = direction / length;
    const auto [first, second] = Qrx::MakeOrthonormalBasis(normal);
    return glm::dmat4(glm::dmat3(first, second, normal));
}

} // namespace

RotaryTransform::RotaryTransform(const AxisChain& head, const AxisChain& table, bool directionMode)
    : m_directionMode(directionMode)
{
    // Seen from the workpiece, the table's axes come in reverse order and turn the other way.
    AddAxes(table, 1.0);
    // Table axes A then C give C as primary, so the product is turn(C) * turn(A).
    if (m_secondary)
        std::swap(m_primary, m_secondary);
    AddAxes(head, -1.0);
}

void RotaryTransform::AddAxes(const AxisChain& chain, double sign)
{
    for (const MachineAxis& axis : chain)
    {
        if (axis.type == AxisTypeCode::Spindle)
            m_postMatrix = glm::dmat4(AxisFrameRotation(axis.direction));
        if (axis.type != AxisTypeCode::Rotation || m_secondary)
            continue;

        const bool lettered = axis.letter <= AxisLetterCode::C;
        std::optional<RotaryAxis>& vacant = m_primary ? m_secondary : m_primary;
        vacant = RotaryAxis{sign * axis.direction, lettered ? static_cast<int>(axis.letter) : 0,
                            lettered ? AxisLetter(axis.letter) : ' '};
    }
}

void RotaryTransform::SetDirectionMode(bool directionMode)
{
    m_directionMode = directionMode;
    // The cached result belongs to the old mode, so even the same input must miss.
    m_lastInput = kNoInput;
}

const glm::dmat4& RotaryTransform::GetMatrix(const glm::dvec3& input)
{
    if (input == m_lastInput)
        return m_result;

    // The minus turns table axes backwards; head axes are stored negated, so it turns them
    // forwards.
    const auto turn = [&input](const std::optional<RotaryAxis>& axis)
    { return axis ? RotationAbout(axis->direction, -input[axis->index]) : glm::dmat4(1.0); };

    m_lastInput = input;
    m_result = (m_directionMode ? FrameAlong(input) : turn(m_primary) * turn(m_secondary)) * m_postMatrix;
    return m_result;
}

} // namespace Ostrel
