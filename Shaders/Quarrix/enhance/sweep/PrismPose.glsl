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

// The pose nearest to the point; within the prism it is the pose that holds the point deepest. The distance from a
// convex prism is convex along a straight move, so the coarse samples find the stretch that holds the least and the
// search narrows it down. That of an outline that turns both ways, or of a turning tool, may have a second dip
// beside: where the point passes close by an edge of a notch, just beyond the pose that holds it. The search may
// settle in that dip, outside the prism, so the best sample is kept where it is nearer or deeper.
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
