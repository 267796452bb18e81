#version 430
// One round of the wave front: each of its points offers its triangle to its six neighbours, and those that take it
// make the next front. The queue is a ring.

layout(local_size_x = 256) in;

layout(std430, binding = 0) buffer NearestTriangles { uint nearestTriangles[]; };
layout(std430, binding = 1) buffer WaveFront { uint waveFront[]; };
#define VERTEX_BINDING 2
#define INDEX_BINDING 3
layout(std430, binding = 4) buffer QueuedBits { uint queuedBits[]; }; // Of this round.
layout(binding = 0) uniform atomic_uint frontEnd;

#include "Invocation.glsl"
#include "Model.glsl"
#include "PartField.glsl"
#include "StockField.glsl"

uniform uvec3 Resolution;
uniform mat4 Transformation;
uniform uint WaveFrontBegin;
uniform uint WaveFrontEnd;
uniform uint WaveFrontBufferSize;

void Queue(uint index)
{
    const uint bit = 1u << (index & 31u);
    if ((atomicOr(queuedBits[index >> 5], bit) & bit) == 0u)
        waveFront[atomicCounterIncrement(frontEnd) % WaveFrontBufferSize] = index;
}

uvec3 Neighbour(uvec3 point, uint side)
{
    const uvec3 offset = uvec3(AxisDirection(side / 2u));
    return side % 2u == 0u ? point + offset : point - offset;
}

void main()
{
    if (InvocationIndex() >= WaveFrontEnd - WaveFrontBegin)
        return;

    const uint source = waveFront[(WaveFrontBegin + InvocationIndex()) % WaveFrontBufferSize];
    const uvec3 sourcePoint = PointAt(source, Resolution);
    const uint triangle = nearestTriangles[source];
    const mat3 corners = ModelTriangle(triangle, Transformation);

    // Most neighbours have this triangle already; sorting them out first keeps the lanes of a vector in step.
    uint sides = 0u;
    for (uint side = 0u; side < 6u; ++side)
    {
        const uvec3 point = Neighbour(sourcePoint, side);
        if (all(lessThan(point, Resolution)) && nearestTriangles[PointIndex(point, Resolution)] != triangle)
            sides |= 1u << side;
    }
    if (sides == 0u)
        return;

    do
    {
        const uvec3 point = Neighbour(sourcePoint, uint(findLSB(sides)));
        const uint index = PointIndex(point, Resolution);
        const float squaredDistance = SquaredDistanceToTriangle(vec3(point), corners);
        if (OfferTriangle(index, vec3(point), triangle, squaredDistance, Transformation))
            Queue(index);
        sides &= sides - 1u;
    } while (sides != 0u);
}
