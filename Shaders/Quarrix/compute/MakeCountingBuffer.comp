#version 430

layout(local_size_x = 512) in;

#include "Kernel.glsl"

layout(std430, binding = 0) writeonly buffer ValuesBuffer { uint values[]; };

uniform uint nElements;

void main()
{
    uint i = InvocationIndex();
    if (i >= nElements)
        return;
    values[i] = i;
}
