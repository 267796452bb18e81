#pragma once

#include "Ostrel/kinematics/AxisChain.h"

#include <limits>

namespace Ostrel
{

/// Turns the three rotary values of a toolpath point into the tool's orientation relative to the workpiece, without
/// walking the axis chains. It caches its last result, so each thread needs its own copy.
class RotaryTransform
{
public:
    struct RotaryAxis
    {
        glm::dvec3 direction;
        int index;   ///< Which of the three input values drives it.
        char letter; ///< 'A', 'B' or 'C'; a space for any other.
    };

    /// No rotary axes: the identity for every input.
    RotaryTransform() = default;

    /// Picks up to two rotary axes, the table's before the head's, and the frame of the spindle.
    RotaryTransform(const AxisChain& head, const AxisChain& table, bool directionMode);

    /// The orientation for A, B and C in radians; in direction mode, for the tool direction (a, b, c), where a zero
    /// or non-finite direction turns nothing. The reference holds until the next call.
    const glm::dmat4& GetMatrix(double a, double b, double c) { return GetMatrix(glm::dvec3(a, b, c)); }
    const glm::dmat4& GetMatrix(const glm::dvec3& input);

    void SetDirectionMode(bool directionMode);

    const std::optional<RotaryAxis>& Primary() const { return m_primary; }
    const std::optional<RotaryAxis>& Secondary() const { return m_secondary; }

private:
    void AddAxes(const AxisChain& chain, double sign);

    std::optional<RotaryAxis> m_primary;
    std::optional<RotaryAxis> m_secondary; ///< Acts on a point before the primary does.
    glm::dmat4 m_postMatrix{1.0};
    bool m_directionMode = false;

    static constexpr glm::dvec3 kNoInput{std::numeric_limits<double>::quiet_NaN()}; ///< Equals no input.
    glm::dvec3 m_lastInput = kNoInput;
    glm::dmat4 m_result{1.0};
};

} // namespace Ostrel
