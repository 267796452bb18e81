#pragma once

#include "Ostrel/kinematics/MachineAxis.h"

#include <vector>

namespace Ostrel
{

/// The axes from the machine's base to the tool (head chain) or to the workpiece (table chain); each rides the one
/// before it.
using AxisChain = std::vector<MachineAxis>;

/// The transform of every axis by its letter; `None` holds that of the base.
using AxisFrames = ByAxis<glm::mat4, kAxisLetterCount + 1>;

/// The travel of A, B, C, X, Y and Z, the axes whose limits are checked.
using AxisLimitRecords = ByAxis<AxisLimitRecord, 6>;

/// The transform at the end of `chain` for the given axis values. Each axis writes its own to `frames`, when given.
glm::dmat4 EvaluateChain(const AxisChain& chain, const MachinePosition& values, AxisFrames* frames = nullptr);

/// Like `EvaluateChain`, but each linear axis takes up its share of `position` and writes that to `values`.
glm::dmat4 EvaluateChainFromPosition(const AxisChain& chain, const glm::dvec3& position, MachinePosition& values,
                                     AxisFrames* frames = nullptr);

/// Fills in `MachineAxis::projection`. Three linear axes in a row get the dual basis of their directions, so that
/// they reach a point also when they are not perpendicular.
void UpdateProjections(AxisChain& chain);

/// Overwrites the record of every axis of `chain` that has limits.
void CheckChainLimits(const AxisChain& chain, AxisLimitRecords& records);

} // namespace Ostrel
