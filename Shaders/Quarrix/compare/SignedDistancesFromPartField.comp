#version 430
// Writes into a float of each vertex of a vertex buffer its signed distance from the part, positive outside it, from
// the part's distance field, times a scale (1 / cell size gives cells).

layout(local_size_x = 128) in;

#include "Kernel.glsl"
#include "MeshTriangle.glsl"
#include "PartFieldNearest.glsl"

layout(std430, binding = 1) buffer VertexFloatsBuffer { float vertexFloats[]; };

uniform uint nVertices;
uniform uint floatsPerVertex;
uniform uint positionOffset;
uniform uint distanceOffset;
uniform float distanceScale;

void main()
{
    uint vertex = InvocationIndex();
    if (vertex >= nVertices)
        return;

    uint first = vertex * floatsPerVertex;
    vec3 point = vec3(vertexFloats[first + positionOffset], vertexFloats[first + positionOffset + 1u],
                      vertexFloats[first + positionOffset + 2u]);
    Nearest nearest;
    if (FindNearestInField(point, nearest))
        vertexFloats[first + distanceOffset] = SignedDistance(nearest) * distanceScale;
}
