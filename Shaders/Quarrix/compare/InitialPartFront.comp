#version 430
// Lists the seeded cells as the first wave front.

layout(local_size_x = 256) in;

#include "Kernel.glsl"
#include "PartFieldCells.glsl"

layout(std430, binding = 0) readonly buffer CellsBuffer { uint cells[]; };
layout(std430, binding = 1) writeonly buffer FrontBuffer { uint front[]; };
layout(std430, binding = 2) buffer FrontEndBuffer { uint frontEnd; };

void main()
{
    uint index = InvocationIndex();
    if (index < CellCount() && cells[index] != kUnreached)
        front[atomicAdd(frontEnd, 1u)] = index;
}
