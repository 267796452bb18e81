// A grid line through a triangle, such that it passes through exactly one of two triangles that share an edge.

#include "StockField.glsl"

/// Twice the area of the triangle (0, a, b). Exchanging a and b negates it exactly.
float EdgeArea(vec2 a, vec2 b)
{
    precise float area = a.x * b.y - a.y * b.x;
    return area;
}

/// On which side of the edge the origin lies. On the edge itself it counts as a hair lower on both axes, just as
/// PointBeyond takes a point on the triangle for one before it. So the three lines of a point on a face agree.
bool IsLeftOf(vec2 a, vec2 b)
{
    const float area = EdgeArea(a, b);
    return area != 0.0 ? area > 0.0 : a.y != b.y ? a.y < b.y : a.x > b.x;
}

struct LineHit
{
    bool exists;
    bool fromFront; // Which of the triangle's two sides the line comes from, the same way for all lines of an axis.
    float position; // Along the line.
};

LineHit HitTriangle(GridLine line, mat3 corners)
{
    const vec2 origin = vec2(Across(line.origin, line.axis));
    precise vec2 a = Across(corners[0], line.axis) - origin;
    precise vec2 b = Across(corners[1], line.axis) - origin;
    precise vec2 c = Across(corners[2], line.axis) - origin;

    const bvec3 left = bvec3(IsLeftOf(b, c), IsLeftOf(c, a), IsLeftOf(a, b));
    const vec3 weights = vec3(EdgeArea(b, c), EdgeArea(c, a), EdgeArea(a, b));
    const float area = weights.x + weights.y + weights.z;
    const vec3 positions = AxisDirection(line.axis) * corners;
    const float position = positions.x + dot(weights, positions - positions.x) / area; // Exact on a square face.
    return LineHit(all(left) == any(left) && area != 0.0, left.x, position);
}

/// The first point of the line beyond the hit: 0 before the grid, and the point count after it.
int PointBeyond(GridLine line, LineHit hit)
{
    return int(clamp(floor(hit.position) + 1.0, 0.0, float(line.pointCount)));
}
