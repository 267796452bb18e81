#version 430
// Queues the seeded points of the part's field.

layout(local_size_x = 256) in;

layout(std430, binding = 0) readonly buffer NearestTriangles { uint nearestTriangles[]; };
layout(std430, binding = 1) writeonly buffer WaveFront { uint waveFront[]; };
layout(binding = 0) uniform atomic_uint frontEnd;

#include "Invocation.glsl"

uniform uvec3 Resolution;
uniform uint TrianglesCount;

void main()
{
    const uint index = InvocationIndex();
    if (index < Resolution.x * Resolution.y * Resolution.z && nearestTriangles[index] < TrianglesCount)
        waveFront[atomicCounterIncrement(frontEnd)] = index;
}
