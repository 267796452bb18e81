// The distance from the prism of an extruded outline in one pose of a sweep, and the search for the pose nearest to a
// point.

#include "PlanarToolFrame.glsl"

const float kPoseSamples = 16.0;
const uint kPoseRefinements = 40u;

// Where the extruded prism lies along the normal of the tool's plane: the host extrudes the outline along
// cross(axis, side), which is the opposite of that normal.
vec2 PrismHeights()
{
    return -tool.extrusion.yx;
}

// The signed distance from the prism in the pose at t.
SweepDistance DistanceToPose(Sweep sweep, vec3 point, float t)
{
    vec3 local = InToolFrame(sweep, point, t);
    vec2 heights = PrismHeights();
    OutlineDistance outline = DistanceToOutline(local.xy, false);
    float above = local.z - heights.y;
    float below = heights.x - local.z;
    float across = max(above, below);
    vec3 acrossNormal = vec3(0.0, 0.0, above > below ? 1.0 : -1.0);
    mat3 frame = FrameAt(sweep, t);
    if (outline.distance <= 0.0 && across <= 0.0)
        return outline.distance > across ? SweepDistance(outline.distance, frame * vec3(outline.normal, 0.0))
                                         : SweepDistance(across, frame * acrossNormal);
    vec3 offset = vec3(max(outline.distance, 0.0) * outline.normal, 0.0) + max(across, 0.0) * acrossNormal;
    return SweepDistance(length(offset), frame * offset);
}

// Of an outline that turns both ways, at most this many crossings of a straight way with it are sorted.
const uint kMostCrossings = 32u;

// The stretch of poses [low, high] in which the point lies within the prism longest, on a straight move that keeps the
// tool's frame: there the point runs through the frame along a straight way, and lies within the prism where that way
// is within the outline and between the prism's heights. Such a stretch may fall between two coarse samples of the
// poses, a point beside the floor of a notch that passes over it. False when the way crosses the outline more often
// than can be sorted, or never enters it.
bool LongestStretchWithin(Sweep sweep, vec3 point, out float low, out float high)
{
    vec3 start = InToolFrame(sweep, point, 0.0);
    vec3 way = InToolFrame(sweep, point, 1.0) - start;

    // Between the heights.
    vec2 heights = PrismHeights();
    low = 0.0;
    high = 1.0;
    if (abs(way.z) > 1e-12)
    {
        vec2 crossings = (heights - start.z) / way.z;
        low = max(low, min(crossings.x, crossings.y));
        high = min(high, max(crossings.x, crossings.y));
    }
    else if (start.z < heights.x || start.z > heights.y)
        return false;
    if (low >= high)
        return false;

    // Where the way crosses the outline's edges, sorted along it; each crossing enters or leaves.
    float at[kMostCrossings];
    float enters[kMostCrossings];
    uint count = 0u;
    vec2 from = surfaceSegments.x == 0u ? tool.start : tool.segments[surfaceSegments.x - 1u].xy;
    for (uint i = surfaceSegments.x; i < surfaceSegments.y && Spend(1u); ++i)
    {
        vec2 edge = tool.segments[i].xy - from; // An arc by its chord: the stretch only tells where to look.
        float across = Cross(way.xy, edge);
        if (abs(across) > 1e-12)
        {
            float along = Cross(from - start.xy, edge) / across;
            float onEdge = Cross(from - start.xy, way.xy) / across;
            if (onEdge >= 0.0 && onEdge < 1.0)
            {
                if (count == kMostCrossings)
                    return false;
                float entering = outlineSense * Cross(edge, way.xy) > 0.0 ? 1.0 : -1.0;
                uint k = count++;
                for (; k > 0u && at[k - 1u] > along; --k)
                {
                    at[k] = at[k - 1u];
                    enters[k] = enters[k - 1u];
                }
                at[k] = along;
                enters[k] = entering;
            }
        }
        from = tool.segments[i].xy;
    }

    float longest = 0.0;
    vec2 stretch = vec2(0.0);
    float within = 0.0;
    for (uint k = 0u; k + 1u < count; ++k)
    {
        within += enters[k];
        vec2 inside = vec2(max(at[k], low), min(at[k + 1u], high));
        if (within > 0.0 && inside.y - inside.x > longest)
        {
            longest = inside.y - inside.x;
            stretch = inside;
        }
    }
    low = stretch.x;
    high = stretch.y;
    return longest > 0.0;
}

// The pose nearest to the point; within the prism it is the pose that holds the point deepest. The distance from a
// convex prism is convex along a straight move, so the coarse samples find the stretch that holds the least and the
// search narrows it down. That of an outline that turns both ways, or of a turning tool, may have a second dip
// beside: where the point passes close by an edge of a notch, just beyond the pose that holds it. The search may
// settle in that dip, outside the prism, so the best sample is kept where it is nearer or deeper. For an outline that
// turns both ways on a straight move, whose distance dips once for each notch that passes, the longest stretch of poses
// that hold the point and the poses in which it passes each corner nearest are tried as well.
SweepDistance DistanceToNearestPose(Sweep sweep, vec3 point, out float pose)
{
    float best = 0.0;
    float least = kFar;
    for (float k = 0.0; k <= kPoseSamples; ++k)
    {
        float distance = DistanceToPose(sweep, point, k / kPoseSamples).distance;
        if (distance < least)
        {
            least = distance;
            best = k / kPoseSamples;
        }
    }
    float low = max(best - 1.0 / kPoseSamples, 0.0);
    float high = min(best + 1.0 / kPoseSamples, 1.0);
    if (!toolConvex && KeepsItsFrame(sweep) && sweep.bulge == vec3(0.0) &&
        surfaceSegments.y - surfaceSegments.x <= 2u * kMostCrossings)
    {
        float stretchLow, stretchHigh;
        if (LongestStretchWithin(sweep, point, stretchLow, stretchHigh))
        {
            float middle = 0.5 * (stretchLow + stretchHigh);
            float found = DistanceToPose(sweep, point, middle).distance;
            if (found < least)
            {
                least = found;
                best = middle;
                low = stretchLow;
                high = stretchHigh;
            }
        }

        // Outside, the way comes nearest to the outline where it passes one of its corners, where it runs along an
        // edge, or where it ends; the distance at a corner's pose can be no less than the distance from the way to
        // the corner in the outline's plane.
        vec3 start = InToolFrame(sweep, point, 0.0);
        vec2 way = InToolFrame(sweep, point, 1.0).xy - start.xy;
        for (uint i = surfaceSegments.x; i < surfaceSegments.y && least > 0.0 && Spend(1u); ++i)
        {
            vec2 corner = tool.segments[i].xy;
            float t = clamp(dot(corner - start.xy, way) / max(dot(way, way), 1e-20), 0.0, 1.0);
            if (distance(start.xy + t * way, corner) >= least)
                continue;
            float found = DistanceToPose(sweep, point, t).distance;
            if (found < least)
            {
                least = found;
                best = t;
                low = max(t - 1.0 / kPoseSamples, 0.0);
                high = min(t + 1.0 / kPoseSamples, 1.0);
            }
        }
    }
    for (uint step = 0u; step < kPoseRefinements; ++step)
    {
        float third = (high - low) / 3.0;
        if (DistanceToPose(sweep, point, low + third).distance < DistanceToPose(sweep, point, high - third).distance)
            high -= third;
        else
            low += third;
    }
    pose = 0.5 * (low + high);
    SweepDistance searched = DistanceToPose(sweep, point, pose);
    if (least < searched.distance)
    {
        pose = best;
        return DistanceToPose(sweep, point, best);
    }
    return searched;
}
