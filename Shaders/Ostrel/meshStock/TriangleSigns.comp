#version 430
// Notes each crossing of the mesh at the first point beyond it. Those before the grid add up at the line's first point.

layout(local_size_x = 256) in;

layout(std430, binding = 4) buffer Points { uint points[]; };

#include "LineHit.glsl"
#include "MeshSigns.glsl"
#include "TriangleChunks.glsl"

void VisitLine(GridLine line, uint triangle, mat3 corners)
{
    const LineHit hit = HitTriangle(line, corners);
    const uint beyond = uint(PointBeyond(line, hit));
    const uint change = 1u << (8u * line.axis);
    if (hit.exists && beyond < line.pointCount)
        atomicAdd(points[line.firstPoint + beyond * line.pointStride], hit.fromFront ? change : -change);
}
