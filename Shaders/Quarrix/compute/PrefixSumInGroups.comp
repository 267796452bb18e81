#version 430
// Inclusive prefix sums within groups of 512 of the elements at Offset + k * Stride. Each invocation sums a run of
// its own, so that the group needs a single barrier.

layout(local_size_x = 32) in;

#include "Kernel.glsl"

layout(std430, binding = 0) readonly buffer SourceBuffer { uint source[]; };
layout(std430, binding = 1) writeonly buffer TargetBuffer { uint target[]; };

uniform uint nElements;
uniform uint Stride;
uniform uint Offset;

const uint kRunLength = 512u / gl_WorkGroupSize.x;

shared uint runTotals[gl_WorkGroupSize.x];

void main()
{
    uint count = nElements / Stride;
    uint first = InvocationIndex() * kRunLength;

    uint sums[kRunLength];
    uint sum = 0u;
    for (uint k = 0u; k < kRunLength; ++k)
    {
        if (first + k < count)
            sum += source[Offset + (first + k) * Stride];
        sums[k] = sum;
    }
    runTotals[gl_LocalInvocationID.x] = sum;
    barrier();

    uint before = 0u;
    for (uint run = 0u; run < gl_LocalInvocationID.x; ++run)
        before += runTotals[run];
    for (uint k = 0u; k < kRunLength; ++k)
        if (first + k < count)
            target[Offset + (first + k) * Stride] = before + sums[k];
}
