#version 430
// Writes where each grid line enters and leaves material, in ascending order.

layout(local_size_x = 128) in;

layout(std430, binding = 0) readonly buffer Points { uint points[]; };
layout(std430, binding = 1) readonly buffer PointBits { uint pointBits[]; };
layout(std430, binding = 2) readonly buffer Offsets { uint offsets[]; };
layout(std430, binding = 3) writeonly buffer Segments { uint segments[]; };

#include "Dexels.glsl"
#include "Invocation.glsl"
#include "PointBits.glsl"

void main()
{
    for (uint index = InvocationIndex(); index < FieldLineCount(NoOfPoints); index += InvocationCount())
    {
        const GridLine line = LineOfField(index, NoOfPoints);
        uint next = offsets[index];
        bool inside = false;
        for (uint owner = 0u; owner + 1u < line.pointCount; ++owner)
        {
            if (IsInside(PointOnLine(line, owner + 1u)) == inside)
                continue;
            const uint value = points[line.firstPoint + owner * line.pointStride];
            segments[next++] = DexelValue(owner, CrossingStep(SurfaceByte(value, line.axis, inside)));
            inside = !inside;
        }
    }
}
