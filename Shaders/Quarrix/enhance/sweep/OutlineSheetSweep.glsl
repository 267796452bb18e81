// The distance from the sweep of a planar outline without thickness: the prism between the outline where the move
// starts and where it ends, whose side is the outline seen along the motion of the point relative to the tool.

#include "PlanarToolFrame.glsl"

const uint kPlaneSearchSteps = 4u;
const float kChordFineness = 1024.0; // The chords of an arc stray from it by the tolerance over this.
const float kMostChords = 256.0;

// The distance from the outline as seen along the drift, measured across it: the outline is squeezed by `squeeze`
// along `across`, the direction of the plane that the drift leans towards. Arcs become ellipses, which are followed
// by chords that stray from them by a small share of the tolerance.
OutlineDistance DistanceToSqueezedOutline(vec2 point, vec2 across, float squeeze)
{
    mat2 squeezing = mat2(1.0) - (1.0 - squeeze) * outerProduct(across, across);
    OutlineQuery query = BeginOutline(squeezing * point);
    vec2 from = surfaceSegments.x == 0u ? tool.start : tool.segments[surfaceSegments.x - 1u].xy;
    for (uint i = surfaceSegments.x; i < surfaceSegments.y && Spend(1u); ++i)
    {
        vec4 segment = tool.segments[i];
        if (!isnan(segment.z))
        {
            vec2 spoke = from - segment.zw;
            vec2 end = segment.xy - segment.zw;
            float turn = Cross(spoke, end) > 0.0 ? 1.0 : -1.0;
            float angle = atan(abs(Cross(spoke, end)), dot(spoke, end));
            float chordAngle = sqrt(8.0 * maxError / kChordFineness / max(length(end), 1e-6));
            float chords = clamp(ceil(angle / chordAngle), 1.0, kMostChords);
            vec2 step = vec2(cos(turn * angle / chords), sin(turn * angle / chords));
            vec2 at = from;
            for (float k = 1.0; k <= chords && Spend(1u); ++k)
            {
                spoke = vec2(spoke.x * step.x - spoke.y * step.y, spoke.x * step.y + spoke.y * step.x);
                vec2 next = k == chords ? segment.xy : segment.zw + spoke;
                AddSegment(query, squeezing * at, squeezing * next);
                at = next;
            }
        }
        else if (from != segment.xy)
            AddSegment(query, squeezing * from, squeezing * segment.xy);
        from = segment.xy;
    }
    OutlineDistance outline = EndOutline(query);
    return OutlineDistance(outlineSense * outline.distance, outlineSense * outline.normal);
}

// The distance from the face that the profile makes in the pose at t, whose outside is on the side `outward`: its
// plane, and beyond its outline its rim.
SweepDistance DistanceToFace(Sweep sweep, vec3 point, float t, float outward)
{
    vec3 local = InToolFrame(sweep, point, t);
    OutlineDistance outline = DistanceToOutline(local.xy, false);
    mat3 frame = FrameAt(sweep, t);
    if (outline.distance <= 0.0)
        return SweepDistance(outward * local.z, frame * vec3(0.0, 0.0, outward));
    vec3 offset = vec3(outline.distance * outline.normal, local.z);
    return SweepDistance(length(offset), frame * offset);
}

SweepDistance DistanceToOutlineSheetSweep(Sweep sweep, uint element, vec3 point)
{
    float startHeight = InToolFrame(sweep, point, 0.0).z;
    float endHeight = InToolFrame(sweep, point, 1.0).z;
    float advance = startHeight - endHeight;
    if (abs(advance) < 1e-6)
        return kOutOfReach;

    float t = clamp(startHeight / advance, 0.0, 1.0);
    for (uint step = 0u; step < kPlaneSearchSteps; ++step)
        t = clamp(t + InToolFrame(sweep, point, t).z / advance, 0.0, 1.0);

    // The side of the prism holds the outline and the motion of the point relative to the tool. Across that motion
    // it is the outline seen along it, squeezed by as much as the motion leans out of the plane.
    mat3 frame = FrameAt(sweep, t);
    vec3 local = InToolFrame(sweep, point, t);
    vec3 drift = InToolFrame(sweep, point, t + 0.5) - InToolFrame(sweep, point, t - 0.5);
    vec3 heading = normalize(drift);
    float lean = length(heading.xy);
    vec2 across = lean > 1e-6 ? heading.xy / lean : vec2(1.0, 0.0);
    float squeeze = max(abs(heading.z), 1e-6);
    mat2 squeezing = mat2(1.0) - (1.0 - squeeze) * outerProduct(across, across);
    vec2 seen = local.xy - drift.xy * (local.z / drift.z);
    OutlineDistance outline = DistanceToSqueezedOutline(seen, across, squeeze);

    // The squeezed plane is the one across the motion: its direction `across` stands there for this one.
    vec3 leaning = (vec3(across, 0.0) - lean * heading) / squeeze;
    vec3 normal = dot(outline.normal, vec2(-across.y, across.x)) * vec3(-across.y, across.x, 0.0) +
                  dot(outline.normal, across) * leaning;
    SweepDistance side = SweepDistance(outline.distance, frame * normal);

    // The pose that puts the nearest point of the side there.
    vec2 foot = inverse(squeezing) * (squeezing * seen - outline.distance * outline.normal);
    float footPose = t - dot(local - vec3(foot, 0.0), drift) / dot(drift, drift);

    // Each end is a face, unless the sweep beside carries the prism on: then a point beyond it is that sweep's, and
    // the side goes on there.
    bool inside = outline.distance < 0.0;
    bool onSide = true;
    SweepDistance face = kOutOfReach;
    for (int direction = -1; direction <= 1; direction += 2)
    {
        float outward = float(direction) * sign(advance);
        float beyond = outward * (direction < 0 ? startHeight : endHeight);
        if (IsCarriedOn(element, direction, advance))
        {
            if (beyond > maxError / 64.0)
                return kOutOfReach;
            continue;
        }
        inside = inside && beyond <= 0.0;
        onSide = onSide && (direction < 0 ? footPose >= 0.0 : footPose <= 1.0);
        SweepDistance end = DistanceToFace(sweep, point, direction < 0 ? 0.0 : 1.0, outward);
        if (abs(end.distance) < abs(face.distance))
            face = end;
    }

    // Within the solid a face's plane is nearer than the side only where the point stands over the outline, where
    // the face measures it so.
    if (inside)
        return abs(face.distance) < -side.distance ? SweepDistance(-abs(face.distance), face.normal) : side;
    face.distance = abs(face.distance);
    if (!onSide || outline.distance < 0.0)
        return face.distance < kFar ? face : side;
    return face.distance < side.distance ? face : side;
}
