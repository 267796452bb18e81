#version 430
// Gives each edge between an inside and an outside point the distance at which the mesh crosses it.

layout(local_size_x = 256) in;

layout(std430, binding = 3) buffer Points { uint points[]; };

#include "LineHit.glsl"
#include "LowerEdge.glsl"
#include "MeshSigns.glsl"
#include "TriangleChunks.glsl"

void VisitLine(GridLine line, uint triangle, mat3 corners)
{
    const LineHit hit = HitTriangle(line, corners);
    const int owner = PointBeyond(line, hit) - 1;
    if (!hit.exists || owner < 0 || owner + 1 >= int(line.pointCount))
        return;

    const uint point = line.firstPoint + uint(owner) * line.pointStride;
    const bool ownerInside = (points[point] & kInsideFlag) != 0u;
    const bool farEndInside = (points[point + line.pointStride] & kInsideFlag) != 0u;
    const float fraction = hit.position - float(owner);
    if (ownerInside != farEndInside)
        LowerEdge(point, line.axis, ownerInside ? MaterialUpTo(fraction) : MaterialFrom(fraction), kKeepColor, false);
}
