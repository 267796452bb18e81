#version 430

layout(local_size_x = 256) in;

#include "Kernel.glsl"

layout(std430, binding = 0) buffer ValuesBuffer { uint values[]; };

uniform uint nElements;
uniform uint divisor;

void main()
{
    uint i = InvocationIndex();
    if (i >= nElements)
        return;
    uint value = values[i];
    values[i] = value / divisor + uint(value % divisor != 0u);
}
