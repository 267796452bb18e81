#pragma once

#include "Ostrel/kinematics/AxisCodes.h"

#include <glm/glm.hpp>

#include <map>
#include <optional>
#include <string>

namespace Ostrel
{

/// The travel of an axis, in its own unit.
struct AxisLimitRecord
{
    double lower = 0.0;
    double upper = 0.0;
};

/// What indexing a turret to one slot does.
struct SlotTransform
{
    glm::dmat4 turret{1.0}; ///< Turns the turret so that the slot comes to the working position.
    glm::dmat4 mount{1.0};  ///< The frame of a tool in the slot, on the unturned turret.
};

/// One axis of a machine's head or table chain. Lengths are millimetres, rotary values degrees.
struct MachineAxis
{
    glm::dvec3 direction{0.0}; ///< A unit vector, or zero for an axis that cannot move.
    glm::dvec3 centre{0.0};    ///< A point on the axis line.
    AxisTypeCode type = AxisTypeCode::Unspecified;
    AxisLetterCode letter = AxisLetterCode::None;
    std::string id;
    glm::dvec3 projection{0.0}; ///< Its dot product with a point is the linear value that reaches the point.
    std::optional<AxisLimitRecord> limits;
    double offset = 0.0;                 ///< Added to the axis value.
    std::map<int32_t, glm::dvec3> slots; ///< Position of each slot of a turret, by slot number.
    bool stockCollisions = false;        ///< The parts on this axis are checked against the stock.

    /// Indexes a turret to `slot`. The working position faces the machine origin, or -x when the turret's axis runs
    /// through the origin. An unknown slot leaves the turret unturned and mounts the tool at its centre.
    SlotTransform GetSlotTransform(int32_t slot) const;

    /// The rotation by `radians` about the axis line; no motion when the direction is zero.
    glm::dmat4 Turn(double radians) const;
};

/// The right-handed rotation about `direction`, of any length; no motion when it is zero.
glm::dmat4 RotationAbout(const glm::dvec3& direction, double radians);

/// A rotation whose third column is `direction`; the identity for a direction along +z or -z, or none.
glm::dmat3 AxisFrameRotation(const glm::dvec3& direction);

/// `AxisFrameRotation` moved to `centre`.
glm::dmat4 AxisFrame(const glm::dvec3& direction, const glm::dvec3& centre);

} // namespace Ostrel
