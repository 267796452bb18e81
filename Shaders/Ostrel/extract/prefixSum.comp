#version 430
// One pass of an inclusive prefix sum. Pass 0 copies. Pass i joins blocks of 2^(i - 1) sums in pairs, by adding the
// last sum of the lower block, which no invocation of the pass changes, to all of the upper.

layout(local_size_x = 256) in;

layout(std430, binding = 0) readonly buffer Sizes { uint sizes[]; };
layout(std430, binding = 1) buffer Sums { uint sums[]; };

#include "Invocation.glsl"

uniform uint SizesCount;
uniform uint Iteration;

void main()
{
    const uint index = InvocationIndex();
    if (index >= SizesCount)
        return;

    if (Iteration == 0u)
    {
        sums[index] = sizes[index];
        return;
    }
    const uint block = 1u << (Iteration - 1u);
    if ((index & block) != 0u)
        sums[index] += sums[(index & ~(block - 1u)) - 1u];
}
