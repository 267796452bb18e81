#version 430
// Adds each triangle's surface normal to its vertices, in fixed point so that the order does not matter.

layout(local_size_x = 256) in;

#include "Corners.glsl"
#include "SurfaceRecord.glsl"

layout(std430, binding = 1) readonly buffer VerticesBuffer { vec4 vertices[]; };
layout(std430, binding = 2) readonly buffer TriangleRecordsBuffer { uvec2 triangleRecords[]; };
layout(std430, binding = 3) buffer FlowBuffer { int flow[]; }; // Four a vertex.

uniform uint nTriangles;
// Triangles narrower than this count for less: they often straddle a crease, or are folded.
uniform float UnitLen;

const float kFixedOne = 65536.0;

void main()
{
    uint triangle = InvocationIndex();
    if (triangle >= nTriangles)
        return;

    uvec3 v = TriangleVertices(triangle);
    vec3 a = vertices[v.x].xyz;
    vec3 b = vertices[v.y].xyz;
    vec3 c = vertices[v.z].xyz;
    vec3 normal = RecordNormal(triangleRecords[triangle]);
    if (normal == vec3(0.0))
        normal = TriangleNormal(a, b, c);

    float weight = clamp(TriangleHeight(a, b, c) / UnitLen, 0.01, 1.0);
    ivec3 contribution = ivec3(kFixedOne * weight * normal);
    for (int k = 0; k < 3; ++k)
        for (uint axis = 0u; axis < 3u; ++axis)
            atomicAdd(flow[4u * v[k] + axis], contribution[axis]);
}
