#version 430
// Adds to the elements of each group of a scan level the total that ends the group before. The last element of a
// full group belongs to the next level and is complete already.

layout(local_size_x = 512) in;

#include "Kernel.glsl"

layout(std430, binding = 0) buffer SumsBuffer { uint sums[]; };

uniform uint nElements;
uniform uint stride;

void main()
{
    uint k = InvocationIndex();
    if (k >= nElements / stride || GroupIndex() == 0u || gl_LocalInvocationID.x == gl_WorkGroupSize.x - 1u)
        return;
    sums[(k + 1u) * stride - 1u] += sums[GroupIndex() * gl_WorkGroupSize.x * stride - 1u];
}
