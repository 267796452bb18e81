#version 430
// Places the element of every coarse probe at its pixel; 0, which names no sweep, where no element made the surface.

layout(local_size_x = 256) in;

#include "Kernel.glsl"

layout(std430, binding = 0) writeonly buffer CoarseWordsBuffer { uint coarseWords[]; };
layout(std430, binding = 1) readonly buffer CoarsePixelsBuffer { uint coarsePixels[]; };
layout(std430, binding = 2) readonly buffer CoarseRecordsBuffer { uvec2 coarseRecords[]; };

uniform uint indexCount;

void main()
{
    uint probe = InvocationIndex();
    if (probe >= indexCount)
        return;
    uint element = coarseRecords[probe].y;
    coarseWords[coarsePixels[probe]] = element >> 31 != 0u ? 0u : element;
}
