#version 430
// Writes one value into every element whose mask bit is set.

layout(local_size_x = 64) in;

#include "Kernel.glsl"
#include "BitField.glsl"

layout(std430, binding = 0) readonly buffer MaskBuffer { uint mask[]; };
layout(std430, binding = 1) writeonly buffer DataBuffer { uint data[]; };

uniform uint nElements;
uniform uint value;

void main()
{
    uint i = InvocationIndex();
    if (i >= nElements)
        return;
    if (HasBit(mask[i >> 5], i))
        data[i] = value;
}
