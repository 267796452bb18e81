#version 430
// Counts the points that name each sweep as a candidate.

layout(local_size_x = 256) in;

#include "Kernel.glsl"
#include "SweepList.glsl"

layout(std430, binding = 0) readonly buffer SweepListsBuffer { uvec4 sweepLists[]; };
layout(std430, binding = 1) buffer CountsBuffer { uint counts[]; };

void main()
{
    uint point = InvocationIndex();
    if (point >= pointCount)
        return;
    uvec4 record = sweepLists[point];
    for (uint k = 0u; k < 4u; ++k)
        if (NamesNewSweep(record, k))
            atomicAdd(counts[record[k]], 1u);
}
