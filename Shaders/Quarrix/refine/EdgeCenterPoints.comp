#version 430
// Writes the ends and the middle of every candidate edge. Its two triangles write the same values.

layout(local_size_x = 256) in;

#include "Kernel.glsl"
#include "EdgeKey.glsl"
#include "TriangleSides.glsl"

layout(std430, binding = 0) readonly buffer IndicesBuffer { uint indices[]; };
layout(std430, binding = 1) readonly buffer VerticesBuffer { vec4 vertices[]; };
layout(std430, binding = 2) readonly buffer EdgeIdsBuffer { uint edgeIds[]; };
layout(std430, binding = 3) writeonly buffer CentersBuffer { vec4 centers[]; };
layout(std430, binding = 4) writeonly buffer EdgesBuffer { uvec2 edges[]; };

uniform uint nTriangles;

void main()
{
    uint side = InvocationIndex();
    if (side >= 3u * nTriangles)
        return;
    uint id = edgeIds[side];
    if (id == kNoEdge)
        return;
    uvec2 key = EdgeKey(uvec2(indices[side], indices[NextCorner(side)]));
    edges[id] = key;
    centers[id] = vec4(0.5 * (vertices[key.x].xyz + vertices[key.y].xyz), 0.0);
}
