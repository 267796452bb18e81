#include "Ostrel/kinematics/MachineAxis.h"

#include <glm/gtc/constants.hpp>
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

/// The angle in [0, pi] between two unit vectors. Unlike an arc cosine it stays accurate near both ends.
double AngleBetween(const glm::dvec3& a, const glm::dvec3& b)
{
    return std::atan2(glm::length(glm::cross(a, b)), glm::dot(a, b));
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

    glm::dvec3 position = centre;
    double indexAngle = 0.0;
    if (const auto found = slots.find(slot); found != slots.end())
    {
        position = found->second;
        const glm::dvec3 radial = NormalisedOr(across(position - centre), working);
        indexAngle = AngleBetween(radial, working);
        if (glm::dot(glm::cross(radial, working), along) < 0.0)
            indexAngle = glm::two_pi<double>() - indexAngle;
    }

    const double mountAngle = AngleBetween(working, minusX) + indexAngle;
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
