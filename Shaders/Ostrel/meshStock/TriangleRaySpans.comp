#version 430
// Finds the first and last crossing of each grid line: layer 0 among those from the front, layer 1 from the back.

layout(local_size_x = 128) in;

layout(std430, binding = 3) buffer RaySpans { ivec4 spans[]; }; // The two minima, then the two maxima.

#include "LineHit.glsl"
#include "TriangleChunks.glsl"

uniform uint Layer;

void VisitLine(GridLine line, uint triangle, mat3 corners)
{
    const LineHit hit = HitTriangle(line, corners);
    if (!hit.exists || hit.fromFront != (Layer == 0u))
        return;
    const uint index = FieldLineIndex(line.axis, line.origin, Resolution);
    if (Layer == 0u)
    {
        atomicMin(spans[index].x, PointBeyond(line, hit));
        atomicMax(spans[index].z, PointBeyond(line, hit));
    }
    else
    {
        atomicMin(spans[index].y, PointBeyond(line, hit));
        atomicMax(spans[index].w, PointBeyond(line, hit));
    }
}
