#version 430
// Lists the corners at each vertex. The lists start empty.

layout(local_size_x = 256) in;

#include "Corners.glsl"

uniform uint nTriangles;

void main()
{
    uint triangle = InvocationIndex();
    if (triangle >= nTriangles || IsDegenerate(TriangleVertices(triangle)))
        return;
    for (uint corner = 3u * triangle; corner < 3u * triangle + 3u; ++corner)
        nextCorner[corner] = atomicExchange(firstCorner[indices[corner]], corner);
}
