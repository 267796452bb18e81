#version 430
// Copies every Stride-th word, beginning at Offset.

layout(local_size_x = 256) in;

#include "Kernel.glsl"

layout(std430, binding = 0) readonly buffer SourceBuffer { uint source[]; };
layout(std430, binding = 1) writeonly buffer TargetBuffer { uint target[]; };

uniform uint nElements;
uniform uint Stride;
uniform uint Offset;

void main()
{
    uint i = InvocationIndex();
    if (i >= nElements)
        return;
    target[i] = source[Offset + i * Stride];
}
