#version 430
// Gives each edge between an inside and an outside point the distance at which the mesh crosses it.

layout(local_size_x = 256) in;

layout(std430, binding = 3) buffer Points { uint points[]; };

#include "LineHit.glsl"
#include "LowerEdge.glsl"
#include "MeshSigns.glsl"
#include "TriangleChunks.glsl"

// The vote on a point that is so near the mesh may have gone either way, so the edges on both sides get the crossing.
const float kDoubt = 1.0 / 256.0;

void VisitLine(GridLine line, uint triangle, mat3 corners)
{
    const LineHit hit = HitTriangle(line, corners);
    const float lastOwner = float(line.pointCount - 2u);
    float owner = max(floor(hit.position - kDoubt), 0.0);
    if (!hit.exists || owner > min(hit.position + kDoubt, lastOwner))
        return;

    do
    {
        const uint point = line.firstPoint + uint(owner) * line.pointStride;
        const uint value = points[point];
        const bool ownerInside = (value & kInsideFlag) != 0u;
        const bool farEndInside = (points[point + line.pointStride] & kInsideFlag) != 0u;
        const uint edge = ownerInside ? MaterialUpTo(hit.position - owner) : MaterialFrom(hit.position - owner);
        if (ownerInside != farEndInside)
            LowerEdge(point, value, line.axis, edge, kKeepColor, false);
    } while (++owner <= min(hit.position + kDoubt, lastOwner));
}
