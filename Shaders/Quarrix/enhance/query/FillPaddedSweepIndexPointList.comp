#version 430
// Lists every point in the candidate slots of the sweeps it names.

layout(local_size_x = 256) in;

#include "Kernel.glsl"
#include "SweepList.glsl"

layout(std430, binding = 0) buffer CursorsBuffer { uint cursors[]; };
layout(std430, binding = 1) readonly buffer WorkPrefixBuffer { uint workPrefix[]; };
layout(std430, binding = 2) readonly buffer SweepListsBuffer { uvec4 sweepLists[]; };
layout(std430, binding = 4) writeonly buffer CandidatesBuffer { uint candidates[]; };

uniform uint slotsPerUnit;

void main()
{
    uint point = InvocationIndex();
    if (point >= pointCount)
        return;
    uvec4 record = sweepLists[point];
    for (uint k = 0u; k < 4u; ++k)
        if (NamesNewSweep(record, k))
            candidates[workPrefix[record[k] - 1u] * slotsPerUnit + atomicAdd(cursors[record[k]], 1u)] = point;
}
