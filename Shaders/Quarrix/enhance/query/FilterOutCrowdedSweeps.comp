#version 430
// Sets the bit of every sweep with too many candidates; an invocation writes one word.

layout(local_size_x = 32) in;

#include "Kernel.glsl"
#include "BitField.glsl"

layout(std430, binding = 0) readonly buffer CountsBuffer { uint counts[]; };
layout(std430, binding = 1) writeonly buffer CrowdedBuffer { uint crowded[]; };

uniform uint numSweeps;
uniform uint crowdedCutoff;

void main()
{
    uint word = InvocationIndex();
    if (word >= (numSweeps + 31u) / 32u)
        return;
    uint bits = 0u;
    for (uint sweep = 32u * word; sweep < min(32u * word + 32u, numSweeps); ++sweep)
        bits |= counts[sweep] > crowdedCutoff ? BitOf(sweep) : 0u;
    crowded[word] = bits;
}
