#version 430
// Lists the flagged probes in probe order.

layout(local_size_x = 256) in;

#include "Kernel.glsl"
#include "ViewRay.glsl"

layout(std430, binding = 2) readonly buffer PrefixBuffer { uint prefix[]; };
layout(std430, binding = 3) writeonly buffer ListBuffer { uint backFacing[]; };

void main()
{
    uint probe = InvocationIndex();
    if (probe >= vertexCount)
        return;
    uint before = probe == 0u ? 0u : prefix[probe - 1u];
    if (prefix[probe] != before)
        backFacing[before] = probe;
}
