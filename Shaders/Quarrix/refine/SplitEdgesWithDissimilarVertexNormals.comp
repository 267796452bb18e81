#version 430
// Aims the vertex of each split edge that crosses a crease at that crease; the others stay at the projected middle.

layout(local_size_x = 256) in;

#include "Kernel.glsl"

#define VERTICES_BINDING 1
#define RECORDS_BINDING 2
#include "Crease.glsl"
#include "NewVertexLayout.glsl"
#include "SurfaceVertices.glsl"

layout(std430, binding = 0) readonly buffer EdgesBuffer { uvec2 edges[]; };
layout(std430, binding = 3) buffer NewVerticesBuffer { vec4 newVertices[]; };
layout(std430, binding = 4) buffer NewRecordsBuffer { uvec2 newRecords[]; };

void main()
{
    uint edge = InvocationIndex();
    if (edge >= nNewEdgeVertices)
        return;
    SurfacePoint middle = MakeSurfacePoint(newVertices[edge], newRecords[edge]);
    newVertices[SafeShotOf(edge)] = newVertices[edge];
    newRecords[SafeShotOf(edge)] = newRecords[edge];

    // The enhancement passes over a shot at infinity as over padding, and reports a miss.
    Crease crease = FindCrease(VertexAt(edges[edge].x), VertexAt(edges[edge].y), middle);
    newVertices[edge].xyz = crease.found ? crease.position : vec3(uintBitsToFloat(0x7F800000u));
}
