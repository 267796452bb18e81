#version 430
// Tells each work unit of a batch the sweep it belongs to, so that the kernels that take the units need not search the
// work prefix for it.

layout(local_size_x = 64) in;

#include "Kernel.glsl"

layout(std430, binding = 0) readonly buffer WorkPrefixBuffer { uint workPrefix[]; };
layout(std430, binding = 1) writeonly buffer UnitSweepsBuffer { uint unitSweeps[]; };

uniform uint firstSweepIndexRelative;
uniform uint numSweepsInBatch;
uniform uint lastPrefixOfPreviousBatch;

void main()
{
    uint i = InvocationIndex();
    if (i >= numSweepsInBatch)
        return;
    uint sweep = firstSweepIndexRelative + i;
    uint first = i == 0u ? lastPrefixOfPreviousBatch : workPrefix[sweep - 1u];
    for (uint unit = first; unit < workPrefix[sweep]; ++unit)
        unitSweeps[unit - lastPrefixOfPreviousBatch] = sweep;
}
