#include "Ostrel/kinematics/MachineAxis.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace Ostrel
{
namespace
{

constexpr double kZeroLength = 1e-9;

glm::dvec3 NormalisedOr(const glm::dvec3& vector, const glm::dvec3& fallback)
{
    const double length = glm::length(vector);
    return length > kZeroLength ? vector / length : fallback;
}

/// The angle between two vectors, negative when the way from `a` to `b` is clockwise about `axis`. Unlike an arc
/// cosine it is exact near a half turn, where opposite slots lie.
double AngleAbout(const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& axis)
{
    const glm::dvec3 normal = glm::cross(a, b);
    const double angle = std::atan2(glm::length(normal), glm::dot(a, b));
    return glm::dot(normal, axis) < 0.0 ? -angle : angle;
}

} // namespace

glm::dmat4 RotationAbout(const glm::dvec3& direction, double radians)
{
    return glm::length(direction) > kZeroLength ? glm::rotate(glm::dmat4(1.0), radians, direction) : glm::dmat4(1.0);
}

glm::dmat4 MachineAxis::Turn(double radians) const
{
    return glm::translate(glm::translate(glm::dmat4(1.0), centre) * RotationAbout(direction, radians), -centre);
}

SlotTransform MachineAxis::GetSlotTransform(int32_t slot) const
{
    const glm::dvec3 along = NormalisedOr(direction, glm::dvec3(0.0));
    const auto across = [&along](const glm::dvec3& v) { return v - glm::dot(v, along) * along; };

    const glm::dvec3 minusX(-1.0, 0.0, 0.0);
    const glm::dvec3 minusY(0.0, -1.0, 0.0);
    const glm::dvec3 working = NormalisedOr(-across(centre), NormalisedOr(across(minusX), minusY));

    const auto found = slots.find(slot);
    const glm::dvec3 position = found == slots.end() ? centre : found->second;
    const double indexAngle = AngleAbout(NormalisedOr(across(position - centre), working), working, along);

    // The mount is turned back by as much as indexing turns it on, so that every slot presents its tool alike.
    const double mountAngle = AngleAbout(minusX, working, along) - indexAngle;
    return {Turn(indexAngle), glm::translate(glm::dmat4(1.0), position) * RotationAbout(along, mountAngle)};
}

glm::dmat3 AxisFrameRotation(const glm::dvec3& direction)
{
    if (std::abs(direction.x) <= kZeroLength && std::abs(direction.y) <= kZeroLength)
        return glm::dmat3(1.0);

    const glm::dvec3 first = glm::normalize(glm::dvec3(direction.y, -direction.x, 0.0));
    return {first, glm::normalize(glm::cross(direction, first)), direction};
}

glm::dmat4 AxisFrame(const glm::dvec3& direction, const glm::dvec3& centre)
{
    glm::dmat4 frame(AxisFrameRotation(direction));
    frame[3] = glm::dvec4(centre, 1.0);
    return frame;
}

} // namespace Ostrel
