#version 430
// Counts how often each grid line enters or leaves material.

layout(local_size_x = 128) in;

layout(std430, binding = 0) readonly buffer PointBits { uint pointBits[]; };
layout(std430, binding = 1) writeonly buffer Counts { uint counts[]; };

#include "Invocation.glsl"
#include "PointBits.glsl"

void main()
{
    for (uint index = InvocationIndex(); index < FieldLineCount(NoOfPoints); index += InvocationCount())
    {
        const GridLine line = LineOfField(index, NoOfPoints);
        uint count = 0u;
        for (uint i = 1u; i < line.pointCount; ++i)
            count += uint(IsInside(PointOnLine(line, i)) != (count % 2u == 1u));
        counts[index] = count;
    }
}
