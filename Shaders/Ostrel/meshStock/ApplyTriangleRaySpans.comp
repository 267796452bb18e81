#version 430
// Marks the points that lie between two opposite crossings of a line. Only there may the line call a point inside, so
// a line that leaks through a hole does not fill the grid.

layout(local_size_x = 128) in;

layout(std430, binding = 0) readonly buffer RaySpans { ivec4 spans[]; };
layout(std430, binding = 1) buffer Points { uint points[]; };

#include "Invocation.glsl"
#include "MeshSigns.glsl"

uniform uvec3 Resolution;
uniform uint ChunkSize;

uint EnclosedOn(uint axis, uvec3 point)
{
    const ivec4 span = spans[FieldLineIndex(axis, point, Resolution)];
    const int at = int(Along(point, axis));
    return (span.x <= at && at < span.w) || (span.y <= at && at < span.z) ? EnclosedFlag(axis) : 0u;
}

void main()
{
    const uint first = InvocationIndex() * ChunkSize;
    const uint end = min(first + ChunkSize, Resolution.x * Resolution.y * Resolution.z);
    for (uint index = first; index < end; ++index)
    {
        const uvec2 columnAndZ = uvec2(index / Resolution.z, index % Resolution.z);
        const uvec3 point = uvec3(DivideSmall(columnAndZ.x, Resolution.y), columnAndZ.y);
        points[index] |= EnclosedOn(0u, point) | EnclosedOn(1u, point) | EnclosedOn(2u, point);
    }
}
