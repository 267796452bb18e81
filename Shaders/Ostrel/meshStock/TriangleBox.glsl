// The grid points near a triangle. C++ twin: ModelBuffers::PlanChunks.

#include "StockField.glsl"

/// The points less than `expand` cells from the triangle's box. What lies outside the grid falls on its border, so the
/// box is never empty, and the lines that pass through the triangle beyond the grid are in it too.
PointBox PointsNear(mat3 triangle, uint expand, uvec3 counts)
{
    const vec3 low = min(min(triangle[0], triangle[1]), triangle[2]) - float(expand);
    const vec3 high = max(max(triangle[0], triangle[1]), triangle[2]) + float(expand);
    const vec3 first = clamp(floor(low) + 1.0, vec3(0.0), vec3(counts - 1u));
    const vec3 last = clamp(ceil(high) - 1.0, first, vec3(counts - 1u));
    return PointBox(uvec3(first), uvec3(last - first) + 1u);
}
