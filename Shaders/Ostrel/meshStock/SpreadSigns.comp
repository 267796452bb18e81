#version 430
// Carries the winding number along each line of the axis `Phase`, and writes the line's vote on each of its points.

layout(local_size_x = 256) in;

layout(std430, binding = 0) readonly buffer Points { uint points[]; };
layout(std430, binding = 1) writeonly buffer Signs { uint votes[]; }; // Laid out like the occupancy.

#include "Invocation.glsl"
#include "MeshSigns.glsl"

uniform uvec3 Resolution;
uniform uint Phase;

void main()
{
    if (InvocationIndex() >= Along(LineCounts(Resolution), Phase))
        return;

    const GridLine line = LineOfField(SumBefore(LineCounts(Resolution), Phase) + InvocationIndex(), Resolution);
    int winding = 0;
    uint bits = 0u;
    for (uint i = 0u; i < line.pointCount; ++i)
    {
        const uint value = points[line.firstPoint + i * line.pointStride];
        winding += int(EdgeByte(value, Phase)) - kNoWinding;
        bits |= uint(winding != 0 && (value & EnclosedFlag(Phase)) != 0u) << (i & 31u);
        if ((i & 31u) == 31u || i + 1u == line.pointCount)
        {
            votes[line.firstWord + (i >> 5)] = bits;
            bits = 0u;
        }
    }
}
