#pragma once

#include "Ostrel/machine/MachinePart.h"

namespace Ostrel
{

/// One of the two solids of a collision pair.
struct CollisionSide
{
    CollisionSideKind kind = CollisionSideKind::None;
    int32_t modelIndex = -1; ///< Of a machine model: the index of its entry and of its part.

    // Copied from a machine model's part by `Machine::RefreshCollisionPairs`.
    uint64_t partId = 0;
    AxisLetterCode axis = AxisLetterCode::None;
    glm::mat4 transform{1.0f};
    MachineUnit unit = MachineUnit::Metric;
    const Mesh* sourceMesh = nullptr; ///< Null takes the side out of the check. Valid until the parts change.
    const Mesh* revolvedMesh = nullptr;
};

/// Two solids that must not touch.
struct CollisionPair
{
    CollisionSide first;
    CollisionSide second;
};

/// Orders pairs by kind and model, whichever way round their sides are given.
struct CollisionPairLess
{
    bool operator()(const CollisionPair& a, const CollisionPair& b) const;
};

} // namespace Ostrel
