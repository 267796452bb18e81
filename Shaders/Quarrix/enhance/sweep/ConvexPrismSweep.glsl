// The depth of a point within the sweep of a convex prism along a straight move, from the planes that bound it.

#include "PrismPose.glsl"

// How far the outline reaches along `direction`; an arc reaches furthest where its radius points that way.
float OutlineSupport(vec2 direction)
{
    vec2 from = tool.start;
    float reach = dot(from, direction);
    for (uint i = 0u; i < tool.pointCount && Spend(1u); ++i)
    {
        vec4 segment = tool.segments[i];
        reach = max(reach, dot(segment.xy, direction));
        if (!isnan(segment.z))
        {
            vec2 spoke = from - segment.zw;
            vec2 end = segment.xy - segment.zw;
            float turn = Cross(spoke, end) > 0.0 ? 1.0 : -1.0;
            if (turn * Cross(spoke, direction) >= 0.0 && turn * Cross(direction, end) >= 0.0)
                reach = max(reach, dot(segment.zw, direction) + length(end) * length(direction));
        }
        from = segment.xy;
    }
    return reach;
}

// Raises `bound` to the plane of unit normal `normal` that bounds the sweep of a convex prism, moved by `move` from
// where it stands: no plane that holds the sweep on one side lies further from the point than its nearest face.
void AddBoundingPlane(vec3 local, vec3 move, vec3 normal, inout float bound, inout vec3 boundNormal)
{
    vec2 heights = PrismHeights();
    float support = OutlineSupport(normal.xy) + max(normal.z * heights.x, normal.z * heights.y) +
                    max(dot(normal, move), 0.0);
    float distance = dot(normal, local) - support;
    if (distance > bound)
    {
        bound = distance;
        boundNormal = normal;
    }
}

void AddBoundingPlanes(vec3 local, vec3 move, vec3 normal, inout float bound, inout vec3 boundNormal)
{
    if (dot(normal, normal) > 1e-12)
    {
        AddBoundingPlane(local, move, normalize(normal), bound, boundNormal);
        AddBoundingPlane(local, move, -normalize(normal), bound, boundNormal);
    }
}

// Within the sweep of a convex prism, the depth is the distance from the nearest of the planes of its faces: the faces
// of the prism where it stands and where it ends, and those that the edges of the prism span with the move. An arc's
// faces are curved; the one that is nearest has the normal that points from the arc's centre to the point as seen
// from the pose or along the move.
SweepDistance DepthInConvexPrismSweep(Sweep sweep, vec3 point)
{
    mat3 frame = FrameAt(sweep, 0.5);
    vec3 local = (point - TipAt(sweep, 0.0)) * frame;
    vec3 move = (TipAt(sweep, 1.0) - TipAt(sweep, 0.0)) * frame;
    vec2 heights = PrismHeights();
    float bound = -kFar;
    vec3 boundNormal = vec3(0.0, 0.0, 1.0);
    AddBoundingPlanes(local, move, vec3(0.0, 0.0, 1.0), bound, boundNormal);
    AddBoundingPlanes(local, move, cross(vec3(0.0, 0.0, 1.0), move), bound, boundNormal);
    vec2 from = tool.start;
    for (uint i = 0u; i < tool.pointCount && Spend(1u); ++i)
    {
        vec4 segment = tool.segments[i];
        if (isnan(segment.z))
        {
            vec3 along = vec3(segment.xy - from, 0.0);
            AddBoundingPlanes(local, move, cross(along, vec3(0.0, 0.0, 1.0)), bound, boundNormal);
            AddBoundingPlanes(local, move, cross(along, move), bound, boundNormal);
        }
        else
        {
            for (int end = 0; end < 2; ++end)
            {
                vec2 spoke = local.xy - float(end) * move.xy - segment.zw;
                AddBoundingPlanes(local, move, vec3(spoke, 0.0), bound, boundNormal);
            }
            for (int face = 0; face < 2; ++face)
            {
                if (abs(move.z) < 1e-9)
                    break;
                vec3 seen = local - move * ((local.z - heights[face]) / move.z);
                vec2 spoke = seen.xy - segment.zw;
                AddBoundingPlanes(local, move, cross(vec3(-spoke.y, spoke.x, 0.0), move), bound, boundNormal);
            }
        }
        from = segment.xy;
    }
    return SweepDistance(bound, frame * boundNormal);
}
