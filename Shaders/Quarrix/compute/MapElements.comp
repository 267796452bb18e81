#version 430

layout(local_size_x = 256) in;

#include "Kernel.glsl"

layout(std430, binding = 0) readonly buffer ValuesBuffer { uint values[]; };
layout(std430, binding = 1) readonly buffer IndicesBuffer { uint indices[]; };
layout(std430, binding = 2) writeonly buffer TargetBuffer { uint target[]; };

uniform uint nElements;

void main()
{
    uint i = InvocationIndex();
    if (i >= nElements)
        return;
    target[indices[i]] = values[i];
}
