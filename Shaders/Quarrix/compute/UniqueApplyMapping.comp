#version 430
// Writes the rank of each sorted value to the place the value came from.

layout(local_size_x = 512) in;

#include "Kernel.glsl"

layout(std430, binding = 0) readonly buffer ScannedMarksBuffer { uint scannedMarks[]; };
layout(std430, binding = 1) readonly buffer OriginsBuffer { uint origins[]; };
layout(std430, binding = 2) writeonly buffer RanksBuffer { uint ranks[]; };

uniform uint nElements;

void main()
{
    uint i = InvocationIndex();
    if (i >= nElements)
        return;
    ranks[origins[i]] = scannedMarks[i] - 1u;
}
