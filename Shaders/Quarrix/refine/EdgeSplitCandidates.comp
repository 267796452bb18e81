#version 430
// Writes the key of every triangle side that may stray from the true surface, and the invalid key for the others.
// An edge on a flat face lies in the tangent plane of at least one end, even if the other stands on a crease; an edge
// over a curve or across a crease lies in neither.

layout(local_size_x = 256) in;

#include "Kernel.glsl"

#define RECORDS_BINDING 1
#define VERTICES_BINDING 2
#include "EdgeKey.glsl"
#include "SurfaceVertices.glsl"
#include "TriangleSides.glsl"

layout(std430, binding = 0) readonly buffer IndicesBuffer { uint indices[]; };
layout(std430, binding = 3) writeonly buffer KeysBuffer { uvec2 keys[]; };

uniform uint nTriangles;
uniform float minSplitprojectionerrorToAllowSplit;

void main()
{
    uint side = InvocationIndex();
    if (side >= 3u * nTriangles)
        return;
    // Both triangles of an edge work on its key, and so come to the same answer.
    uvec2 key = EdgeKey(uvec2(indices[side], indices[NextCorner(side)]));
    SurfacePoint a = VertexAt(key.x);
    SurfacePoint b = VertexAt(key.y);
    bool strays = min(OffPlane(a, b.position), OffPlane(b, a.position)) > minSplitprojectionerrorToAllowSplit;
    keys[side] = strays ? key : kInvalidEdgeKey;
}
