#version 430
// Finds the grid points that are inside on all three of their lines: one word of a column for each invocation.

layout(local_size_x = 128) in;

layout(std430, binding = 0) readonly buffer Occupancy { uint occupancy[]; };
layout(std430, binding = 1) buffer PointBits { uint pointBits[]; };

#include "Invocation.glsl"
#include "PointBits.glsl"

uint BitOnLine(uint axis, uvec3 point)
{
    const GridLine line = MakeLine(axis, Across(point, axis), NoOfPoints, RoundedCounts(NoOfPoints));
    return (occupancy[line.firstWord + (Along(point, axis) >> 5)] >> (Along(point, axis) & 31u)) & 1u;
}

void main()
{
    const uint index = InvocationIndex();
    if (index >= NoOfPoints.x * NoOfPoints.y * WordsPerColumn())
        return;

    // The lines along z are laid out just like the result.
    const uvec3 columnAndWord = PointAt(index, uvec3(NoOfPoints.xy, WordsPerColumn()));
    uint inside = 0u;
    for (uint left = occupancy[index]; left != 0u; left &= left - 1u)
    {
        const uint bit = uint(findLSB(left));
        const uvec3 point = uvec3(columnAndWord.xy, 32u * columnAndWord.z + bit);
        inside |= (BitOnLine(0u, point) & BitOnLine(1u, point)) << bit;
    }
    pointBits[index] = inside;
}
