#version 430
// Counts the votes on each point of a column along z, and fills the field with the points that are inside.

layout(local_size_x = 128) in;

layout(std430, binding = 0) readonly buffer Signs { uint votes[]; };
layout(std430, binding = 1) writeonly buffer Points { uint points[]; };
layout(std430, binding = 2) buffer Occupancy { uint occupancy[]; };

#include "Invocation.glsl"
#include "MeshSigns.glsl"

uniform uvec3 Resolution;

void main()
{
    if (InvocationIndex() >= Resolution.x * Resolution.y)
        return;

    const GridLine column = LineOfField(InvocationIndex(), Resolution);
    for (uint z = 0u; z < Resolution.z; ++z)
    {
        const uvec3 point = PointOnLine(column, z);
        const uvec3 bits = uvec3(1u) << (point & 31u);
        uvec3 words = point >> 5;
        uint voteCount = 0u;
        for (uint axis = 0u; axis < 3u; ++axis)
        {
            words[axis] += MakeLine(axis, Across(point, axis), Resolution, RoundedCounts(Resolution)).firstWord;
            voteCount += uint((votes[words[axis]] & bits[axis]) != 0u);
        }

        const bool inside = voteCount >= 2u && !IsBorderLine(column, Resolution) && z > 0u && z + 1u < Resolution.z;
        points[column.firstPoint + z] = inside ? kFullPoint | kInsideFlag : kFullPoint;
        for (uint axis = 0u; axis < 3u; ++axis)
            if (inside)
                atomicOr(occupancy[words[axis]], bits[axis]);
    }
}
