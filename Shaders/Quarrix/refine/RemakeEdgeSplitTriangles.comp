#version 430
// Cuts up a triangle with split sides. New vertices are always joined to each other: that edge may be a crease.

layout(local_size_x = 256) in;

#include "Kernel.glsl"

#define EDGE_IDS_BINDING 3
#define ADDED_PREFIX_BINDING 4
#include "RemakeTriangle.glsl"

layout(std430, binding = 1) readonly buffer VerticesBuffer { vec4 vertices[]; };
layout(std430, binding = 5) readonly buffer NewVerticesBuffer { vec4 newVertices[]; };

vec3 PositionOf(uint vertex)
{
    return vertex < nVertices ? vertices[vertex].xyz : newVertices[vertex - nVertices].xyz;
}

// Larger for a rounder triangle, and negative for one that faces away from `up`.
float Roundness(vec3 a, vec3 b, vec3 c, vec3 up)
{
    return dot(cross(b - a, c - a), up) / (dot(b - a, b - a) + dot(c - b, c - b) + dot(a - c, a - c));
}

void EmitQuadrilateral(uvec4 quad)
{
    vec3 a = PositionOf(quad.x);
    vec3 b = PositionOf(quad.y);
    vec3 c = PositionOf(quad.z);
    vec3 d = PositionOf(quad.w);
    vec3 up = cross(c - a, d - b);
    if (min(Roundness(a, b, c, up), Roundness(a, c, d, up)) < min(Roundness(b, c, d, up), Roundness(b, d, a, up)))
        quad = quad.yzwx;
    Emit(quad.x, quad.y, quad.z);
    Emit(quad.x, quad.z, quad.w);
}

void main()
{
    uint triangle = InvocationIndex();
    if (triangle >= nTriangles)
        return;
    uint added = BeginRemake(triangle);
    uvec3 isSplit = uvec3(notEqual(splits, uvec3(kNoEdge)));
    uint splitSides = isSplit.x + isSplit.y + isSplit.z;
    if (splitSides == 0u || added != splitSides) // Whole, or a fan already.
        return;

    // Turn it until its first side is split and, unless all are, its last is not.
    for (uint turns = 0u; turns < 2u && (splits.x == kNoEdge || splits.z != kNoEdge); ++turns)
    {
        corners = corners.yzx;
        splits = splits.yzx;
    }

    if (splitSides == 1u)
    {
        Emit(corners.x, splits.x, corners.z);
        Emit(splits.x, corners.y, corners.z);
        return;
    }
    Emit(splits.x, corners.y, splits.y);
    if (splitSides == 2u)
    {
        EmitQuadrilateral(uvec4(corners.x, splits.x, splits.y, corners.z));
        return;
    }
    Emit(splits.y, corners.z, splits.z);
    Emit(splits.z, corners.x, splits.x);
    Emit(splits.x, splits.y, splits.z);
}
