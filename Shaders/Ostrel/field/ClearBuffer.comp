#version 430
// Sets every word of a buffer. Each invocation takes up to Stride words, interleaved with those of the others.

layout(local_size_x = 256) in;

#include "Invocation.glsl"

layout(std430, binding = 0) writeonly buffer Values { uint values[]; };

uniform uint BufferCount;
uniform uint ClearVal;
uniform uint Stride;

void main()
{
    const uint lane = gl_LocalInvocationID.x;
    const uint first = (InvocationIndex() - lane) * Stride;
    const uint end = min(first + gl_WorkGroupSize.x * Stride, BufferCount);
    for (uint index = first + lane; index < end; index += gl_WorkGroupSize.x)
        values[index] = ClearVal;
}
