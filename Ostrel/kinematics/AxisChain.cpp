/*
 * Multiplies up the transforms of a chain of machine axes from the base outwards, so that each
 * axis moves in the frame of the one before it. `EvaluateChain` takes all values as given, while
 * `EvaluateChainFromPosition` gets those of linear axes from a position and
 * `MachineAxis::projection`. `UpdateProjections` must therefore run on a chain before it is
 * solved. No state is kept between calls.
 */
#include "Ostrel/kinematics/AxisChain.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <span>

namespace Ostrel
{
namespace
{

constexpr double kSingularDeterminant = 1e-9;

double ValueOf(const MachineAxis& axis, const MachinePosition& values)
{
    return MachinePosition::Holds(axis.letter) ? values[axis.letter] : 0.0;
}

/// Moves `axis` to `value` on `parent` and returns the transform that the next axis rides.
glm::dmat4 MoveAxis(const MachineAxis& axis, double value, const glm::dmat4& parent, AxisFrames* frames)
{
    glm::dmat4 moved = parent;
    // What comes next rides this extra frame of a spindle or turret, but the frame recorded for
    // the axis itself leaves it out.
    std::optional<glm::dmat4> childFrame;
    switch (axis.type)
    {
    case AxisTypeCode::Linear:
    case AxisTypeCode::Collinear: moved = glm::translate(parent, (value + axis.offset) * axis.direction); break;
    case AxisTypeCode::Spindle: childFrame = AxisFrame(axis.direction, axis.centre); [[fallthrough]];
    case AxisTypeCode::Rotation: moved = parent * axis.Turn(glm::radians(value + axis.offset)); break;
    case AxisTypeCode::Turret:
    {
        // Value and offset are rounded separately: 2.4 with offset 1.4 asks for slot 3, though
        // their sum rounds to 4.
        const SlotTransform slot =
            axis.GetSlotTransform(static_cast<int32_t>(std::llround(std::round(value) + std::round(axis.offset))));
        moved = parent * slot.turret;
        childFrame = slot.mount;
        break;
    }
    case AxisTypeCode::Unspecified: break;
    }

    if (frames)
        (*frames)[axis.letter] = glm::mat4(moved);
    return childFrame ? moved * *childFrame : moved;
}

/// The basis column of a linear axis; a letter other than X, Y or Z stands in for X.
int BasisColumn(const MachineAxis& axis)
{
    return CoordinateOf(axis.letter).value_or(0);
}

void AssignDualBasis(std::span<MachineAxis, 3> axes)
{
    if (!std::ranges::all_of(axes, [](const MachineAxis& axis) { return axis.type == AxisTypeCode::Linear; }))
        return;
    const int first = BasisColumn(axes[0]), second = BasisColumn(axes[1]), third = BasisColumn(axes[2]);
    if (first == second || second == third || first == third)
        return;

    glm::dmat3 basis(0.0);
    for (const MachineAxis& axis : axes)
        basis[BasisColumn(axis)] = axis.direction;
    const bool invertible = std::abs(glm::determinant(basis)) > kSingularDeterminant;
    // Each dual column has dot product 1 with its own direction and 0 with the others. With X
    // along (1, 0, 0), Y along (0.6, 0.8, 0) and Z upright, position (3, 4, 0) gives Y = 5 and X =
    // 0; plain projection would give X = 3 and overshoot. Coplanar directions keep the plain
    // projection.
    const glm::dmat3 dual = invertible ? glm::transpose(glm::inverse(basis)) : basis;
    for (MachineAxis& axis : axes)
        axis.projection = dual[BasisColumn(axis)];
}

} // namespace

glm::dmat4 EvaluateChain(const AxisChain& chain, const MachinePosition& values, AxisFrames* frames)
{
    glm::dmat4 transform(1.0);
    for (const MachineAxis& axis : chain)
        transform = MoveAxis(axis, ValueOf(axis, values), transform, frames);
    return transform;
}

glm::dmat4 EvaluateChainFromPosition(const AxisChain& chain, const glm::dvec3& position, MachinePosition& values,
                                     AxisFrames* frames)
{
    glm::dmat4 transform(1.0);
    for (const MachineAxis& axis : chain)
    {
        const bool solved = axis.type == AxisTypeCode::Linear;
        // The solved value leaves out the axis offset, which `MoveAxis` still adds: a share of 5
        // with offset 10 slides 15.
        const double value = solved ? glm::dot(position, axis.projection) : ValueOf(axis, values);
        if (MachinePosition::Holds(axis.letter))
            values[axis.letter] = value;
        transform = MoveAxis(axis, value, transform, frames);
    }
    return transform;
}

void UpdateProjections(AxisChain& chain)
{
    for (MachineAxis& axis : chain)
        axis.projection = CoordinateOf(axis.letter) ? axis.direction : glm::dvec3(0.0);
    // Written as a sum because `size() - 3` would wrap for a shorter chain.
    for (size_t first = 0; first + 3 <= chain.size(); ++first)
        AssignDualBasis(std::span(chain).subspan(first).first<3>());
}

void CheckChainLimits(const AxisChain& chain, AxisLimitRecords& records)
{
    for (const MachineAxis& axis : chain)
        if (axis.limits && AxisLimitRecords::Holds(axis.letter))
            records[axis.letter] = *axis.limits;
}

} // namespace Ostrel
