#version 430
// Keeps a bold shot that hit the surface, and takes the safe one for a miss. The fourth component of an enhanced shot
// says how far it was moved; that of the same shot enhanced again where it landed, how far off the surface it still
// lies. A hit that landed off the surface, and farther off than the safe shot, is a miss. A shot that is kept off the
// surface takes the place where the second enhancement put it, which is nearer.

layout(local_size_x = 512) in;

#include "Kernel.glsl"
#include "NewVertexLayout.glsl"
#include "SurfacePoint.glsl"

layout(std430, binding = 0) buffer NewVerticesBuffer { vec4 newVertices[]; };
layout(std430, binding = 1) buffer NewRecordsBuffer { uvec2 newRecords[]; };
layout(std430, binding = 2) readonly buffer LandedBuffer { vec4 landed[]; };
layout(std430, binding = 3) readonly buffer LandedRecordsBuffer { uvec2 landedRecords[]; };

uniform float maxError;
uniform float onSurface; // A landed shot within this of the surface is on it: no edge is split for less.

void main()
{
    uint vertex = InvocationIndex();
    if (vertex >= nNewEdgeVertices + nNewTriangleVertices)
        return;
    float boldOff = landed[vertex].w;
    bool hit = newVertices[vertex].w <= 0.25 * maxError &&
               (boldOff <= onSurface || boldOff <= landed[SafeShotOf(vertex)].w);
    uint shot = hit ? vertex : SafeShotOf(vertex);
    bool again = landed[shot].w > onSurface && landed[shot].w <= maxError;
    newVertices[vertex] = vec4(again ? landed[shot].xyz : newVertices[shot].xyz, 0.0);
    newRecords[vertex] = (again ? landedRecords[shot] : newRecords[shot]) | uvec2(hit ? kOnCreaseBit : 0u, 0u);
}
