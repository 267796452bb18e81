// The frame of the kernels in which each invocation takes one chunk of the grid lines near one triangle.
// The includer defines VisitLine.

layout(std430, binding = 0) readonly buffer ChunkPrefix { uint chunksUpTo[]; };
#define VERTEX_BINDING 1
#define INDEX_BINDING 2

#include "Invocation.glsl"
#include "Model.glsl"
#include "TriangleBox.glsl"

uniform mat4 Transformation;
uniform uvec3 Resolution;
uniform uint InvocationChunkSize;
uniform uint InvocationChunkEnd;
uniform uint Expand;

void VisitLine(GridLine line, uint triangle, mat3 corners);

uint TriangleOfChunk(uint chunk)
{
    uint low = 0u;
    uint high = TrianglesCount - 1u;
    while (low < high)
    {
        const uint middle = (low + high) / 2u;
        if (chunksUpTo[middle] > chunk)
            high = middle;
        else
            low = middle + 1u;
    }
    return low;
}

void main()
{
    const uint chunk = InvocationIndex();
    if (chunk >= InvocationChunkEnd)
        return;

    const uint triangle = TriangleOfChunk(chunk);
    const mat3 corners = ModelTriangle(triangle, Transformation);
    const PointBox box = PointsNear(corners, Expand, Resolution);
    const uint first = (chunk - (triangle > 0u ? chunksUpTo[triangle - 1u] : 0u)) * InvocationChunkSize;
    const uint end = min(first + InvocationChunkSize, LineCount(box));
    for (uint index = first; index < end; ++index)
        VisitLine(LineOfBox(box, index, Resolution, RoundedCounts(Resolution)), triangle, corners);
}
