// Whether an edge crosses a crease, and where, from the tangent planes at its ends and at its projected middle.

#include "SurfacePoint.glsl"

// Normals that turn by more than this along one edge, about 30 degrees, are taken to be those of different faces.
const float kSharpTurn = 0.5;
const float kLeastCreaseSine = 0.05;
// In lengths of the edge: how far the tip of a thin wedge may lie beyond it.
const float kFarthestCrease = 4.0;

struct Crease
{
    bool found;
    vec3 position;
};

// Where the plane of `end` meets that of the face on which the edge goes on. Of that line it takes the point which the
// edge would cross if the two faces were unfolded flat, so that no triangle turns over.
Crease CreaseBetween(SurfacePoint end, SurfacePoint beyond, vec3 otherEnd)
{
    vec3 line = cross(end.normal, beyond.normal);
    float sine = length(line);
    line /= sine;

    vec3 toLine = cross(line, end.normal) * dot(beyond.normal, beyond.position - end.position) / sine;
    vec3 edge = otherEnd - end.position;
    float nearWidth = length(toLine);
    float farWidth = length(cross(edge - toLine, line));
    vec3 offset = toLine + line * dot(line, edge) * nearWidth / (nearWidth + farWidth);

    float along = dot(offset, edge) / dot(edge, edge);
    bool wedge = dot(end.normal, beyond.normal) < -0.2;
    bool plausible = wedge ? length(offset) < kFarthestCrease * length(edge) : along > 0.0 && along < 1.0;
    bool distinct = min(nearWidth, farWidth) > 0.01 * length(edge);
    return Crease(sine > kLeastCreaseSine && plausible && distinct, end.position + offset);
}

// Whether the middle lies on the face of `other`, and `end` on a different one. Over a smooth curve the middle differs
// from both ends alike. The normal of a vertex on a crease may be that of a face the edge never touches, so there only
// positions can tell.
bool LeavesFace(SurfacePoint end, SurfacePoint other, SurfacePoint middle)
{
    if (end.onCrease || other.onCrease)
        return OffPlane(middle, end.position) > 4.0 * OffPlane(middle, other.position) &&
               Turn(end, middle) > 0.5 * kSharpTurn;
    return Turn(other, middle) < 0.25 * Turn(other, end);
}

Crease FindCrease(SurfacePoint a, SurfacePoint b, SurfacePoint middle)
{
    // The middle is nearer to the crease than the end on its face, and so gives the better plane.
    if (LeavesFace(a, b, middle))
        return CreaseBetween(a, middle, b.position);
    if (LeavesFace(b, a, middle))
        return CreaseBetween(b, middle, a.position);

    // Close to a corner, the face nearest to the middle may be the third one.
    if (!a.onCrease && !b.onCrease && Turn(a, b) > kSharpTurn)
        return CreaseBetween(a, b, b.position);
    return Crease(false, middle.position);
}
