// A point's distance from the sweep of a revolved tool is the least, over the move, of its distance from the tool.

#include "ProjectWorkUnit.glsl"

const uint kMaxDescentSteps = 32u;

// Every moment visits the outline once and pays for it from the loop budget; a search that runs out is abandoned
// (ProjectWorkUnit.glsl). The searches below pay a pass for each of their own passes, and the search of the move pays
// for the descent it skips: a driver that runs both ways of a branch passes once through the descent's loop and the
// outline's three loops within it.
const uint kLoopsOfASkippedDescent = 4u;

// Pushes out of the sweep, and steps that narrow down where the last one left it; each costs a search of the move.
const uint kMostPushes = 4u;
const uint kCrossingSteps = 4u;

// A point no deeper than this in the sweep is on its surface.
const float kPushedOut = 1e-5;

// The tool at one moment of the move, as the point sees it.
struct Moment
{
    float t;
    float distance;
    float slope; // Of the distance over t.
    vec3 normal;
    vec3 side; // Where the distance kinks, the unit normal of the nearer side; elsewhere the normal.
};

Moment MomentAt(Sweep sweep, vec3 point, float t)
{
    vec3 blend = sweep.startAxis + t * sweep.axisChange;
    float shrink = inversesqrt(dot(blend, blend));
    vec3 axis = shrink * blend;
    vec3 offset = point - TipAt(sweep, t);
    float height = dot(offset, axis);
    vec3 radial = offset - height * axis;
    vec3 outward = NormalizeOrZero(radial);
    float radius = dot(radial, outward);

    OutlineDistance outline = DistanceToLongOutline(vec2(radius, height), true);
    vec3 normal = outline.normal.x * outward + outline.normal.y * axis;
    float tilting = shrink * dot(outward, sweep.axisChange) * Cross(vec2(radius, height), outline.normal);
    return Moment(t, outline.distance, tilting - dot(normal, VelocityAt(sweep, t)), normal, normal);
}

// The least distance between a moment at which it falls and a later one at which it rises.
//
// The tangents at the two cross below the minimum, and close in on it as the bracket shrinks. Where a sharp rim of the
// tool sweeps the surface, the minimum is a kink and neither side has its normal; but the blend of the two that has no
// slope is the normal there, as it is in the smooth case. That blend is returned unnormalised, with the normal of the
// nearer side.
Moment Descend(Sweep sweep, vec3 point, Moment falling, Moment rising, float ceiling)
{
    float tolerance = maxError / 8192.0;
    for (uint step = 0u;; ++step)
    {
        Spend(1u);
        float width = rising.t - falling.t;
        float level = falling.slope / (falling.slope - rising.slope);
        float crossing = (rising.distance - rising.slope * width - falling.distance) / (falling.slope - rising.slope);
        float lowest = falling.distance + falling.slope * crossing;
        float uncertainty = mix(abs(falling.distance - lowest), abs(rising.distance - lowest), level);

        Moment best = falling.distance < rising.distance ? falling : rising;
        if (uncertainty < tolerance || (kConvexTool && lowest > max(ceiling, 0.0)))
            return Moment(falling.t + crossing, lowest, 0.0, mix(falling.normal, rising.normal, level), best.normal);
        if (best.distance < -maxError || step == kMaxDescentSteps || OutOfBudget())
            return best;

        // Levelling the slope lands on a smooth minimum, crossing the tangents on a kink.
        float place = (step & 1u) == 0u ? level : crossing / width;
        Moment next = MomentAt(sweep, point, falling.t + width * clamp(place, 0.02, 0.98));
        if (next.slope < 0.0)
            falling = next;
        else
            rising = next;
    }
}

// How far t may advance from a moment without passing over a minimum.
float SafeStep(Sweep sweep, vec3 point, Moment moment);

// The moment of the move that comes nearest to the point, or reaches deepest into the tool where it is inside.
Moment NearestMoment(Sweep sweep, vec3 point, float ceiling)
{
    Moment previous = MomentAt(sweep, point, 0.0);
    Moment best = previous;
    while (Spend(1u) && previous.t < 1.0 && best.distance >= -maxError)
    {
        Moment next = MomentAt(sweep, point, min(previous.t + SafeStep(sweep, point, previous), 1.0));
        Moment lowest = next;
        if (previous.slope < 0.0 && next.slope >= 0.0)
            lowest = Descend(sweep, point, previous, next, ceiling);
        else
            Spend(kLoopsOfASkippedDescent);
        if (lowest.distance < best.distance)
            best = lowest;
        previous = next;
    }
    return best;
}

#ifdef JOINS_TURNING_STEPS
uniform uint ValidElementTypes;
uniform uvec2 linkSweeps; // The first and the last sweep of this tool.

// The step of a turning move beside this one, in `direction`, if it is cut by now.
bool TurningStepBeside(uint element, int direction, out Sweep beside)
{
    uint neighbor = element + uint(direction);
    if (neighbor < linkSweeps.x || neighbor > linkSweeps.y || neighbor > finalSweep || neighbor == 0u)
        return false;
    beside = LoadTrueSweep(neighbor);
    if (neighbor == finalSweep)
        beside = Shortened(beside, finalSweepFraction);
    return HasElementType(ValidElementTypes, beside.code) && !IsArcHeader(beside.code) &&
           dot(beside.axisChange, beside.axisChange) > 0.0;
}
#endif

// The nearest moment of the sweep and, for a step of a turning move, of the steps beside it: their sweeps overlap,
// and a point that is pushed out of one may still be within another.
Moment NearestMomentOfSteps(Sweep sweep, uint element, vec3 point, float ceiling)
{
    Moment nearest = NearestMoment(sweep, point, ceiling);
#ifdef JOINS_TURNING_STEPS
    Sweep beside;
    if (dot(sweep.axisChange, sweep.axisChange) > 0.0)
        for (int direction = -1; direction <= 1; direction += 2)
            if (nearest.distance >= 0.0 && TurningStepBeside(element, direction, beside))
            {
                Moment there = NearestMoment(beside, point, ceiling);
                if (there.distance < nearest.distance)
                    nearest = there;
            }
#endif
    return nearest;
}

// A depth search between two searches of the move: the push and the step that come next, and what the searches
// behind them found. It is all that a later dispatch needs to take the search up there.
struct DepthSearch
{
    uint probes;
    uint push;
    uint step;      // Of the narrowing down, from 0; kSeekingWayOut while the push's way out is not yet searched.
    vec4 deepest;   // The deepest moment of the point itself: its normal, then its distance.
    vec3 inside;    // The point, pushed as far as it is still within the sweep.
    vec4 atInside;  // Its deepest moment, as `deepest`.
    vec4 crossing;  // Where the surface lies between inside and outside: from, to, and the distances there.
};

const uint kSeekingWayOut = kCrossingSteps + 1u;

DepthSearch BeginDepthSearch(vec3 point, Moment deepest)
{
    vec4 moment = vec4(deepest.normal, deepest.distance);
    return DepthSearch(1u, 0u, kSeekingWayOut, moment, point, moment, vec4(0.0));
}

SearchProgress ProgressOf(DepthSearch search)
{
    uint stage = search.push * (kSeekingWayOut + 1u) + search.step;
    return SearchProgress(search.probes, stage,
                          vec4[4](search.deepest, vec4(search.inside, 0.0), search.atInside, search.crossing));
}

DepthSearch DepthSearchOf(SearchProgress progress)
{
    uint push = progress.stage / (kSeekingWayOut + 1u), step = progress.stage % (kSeekingWayOut + 1u);
    return DepthSearch(progress.probes, push, step, progress.found[0], progress.found[1].xyz, progress.found[2],
                       progress.found[3]);
}

// How deep a point lies in the sweep, found by pushing it out until no moment of the move holds it.
//
// A single moment gives a depth that is too small where the sweep is deeper than any one pose of the tool. Below the
// track of a rim it is deepest at a kink, and the plane of the track's tangents gives the depth there while the point
// passes the tool in a straight line. Where its way bends, as it does beside a tool that moves sideways, the track
// bends as well and the plane lies beyond it or short of it; where the track ends, so does the plane. So each push
// goes as deep as its moment says, and a push that comes out of the sweep is taken back to where it left it.
//
// Each pass of the loop takes one step: a search of the move, or the last narrowing. A search that ran out leaves
// `search` where it stood before it, for a later dispatch to take up.
SweepDistance DepthInSweep(Sweep sweep, uint element, vec3 point, inout DepthSearch search, float ceiling)
{
    while (Spend(1u) && search.push < kMostPushes && search.atInside.w < -kPushedOut)
    {
        vec3 way = normalize(search.atInside.xyz);
        float depth = -search.atInside.w / clamp(length(search.atInside.xyz), 0.05, 1.0);
        vec3 outside = search.inside + depth * way;
        float from = search.crossing.x, to = search.crossing.y, atFrom = search.crossing.z, atTo = search.crossing.w;
        if (search.step == kSeekingWayOut)
        {
            Moment atOutside = NearestMomentOfSteps(sweep, element, outside, ceiling);
            if (LoopsCutShort())
                break;
            ++search.probes;
            if (atOutside.distance <= kPushedOut)
            {
                search.inside = outside;
                search.atInside = vec4(atOutside.normal, atOutside.distance);
                ++search.push;
            }
            else
            {
                // The distance changes about as fast as the way goes; the guard keeps each step a real narrowing.
                search.step = 0u;
                search.crossing = vec4(0.0, 1.0, search.atInside.w, atOutside.distance);
            }
        }
        else if (search.step < kCrossingSteps)
        {
            float middle = mix(from, to, clamp(-atFrom / (atTo - atFrom), 0.1, 0.9));
            float atMiddle = NearestMomentOfSteps(sweep, element, mix(search.inside, outside, middle), ceiling).distance;
            if (LoopsCutShort())
                break;
            ++search.probes;
            ++search.step;
            search.crossing = atMiddle > 0.0 ? vec4(from, middle, atFrom, atMiddle) : vec4(middle, to, atMiddle, atTo);
        }
        else
        {
            search.inside = mix(search.inside, outside, mix(from, to, -atFrom / (atTo - atFrom)));
            search.push = kMostPushes;
        }
    }
    // The way out is the normal of the surface that it reaches.
    vec3 pushed = search.inside - point;
    if (dot(pushed, pushed) == 0.0)
        return SweepDistance(search.deepest.w, search.deepest.xyz);
    return SweepDistance(-length(pushed), pushed);
}

// Normals on either side of a kink whose blend is at least this long are taken as one.
const float kLeastKink = 0.999;

// Outside the sweep, the least distance over the move is the distance from the sweep, and the point is as far from the
// nearest part of the tool at that moment. Where two parts of a tool that is not convex are equally near, at a kink,
// it is as far from either: the shot along their blend, as far as its length shortens it, would land where their lines
// meet, which is a corner of the tool within the sweep or beyond the tool. Outside a convex tool the distance has no
// kink, and the normals of a bracket differ only where the distance is flat.
//
// Within the sweep of a tool that is not convex, the depth takes many searches of the move, and one that has some
// behind it goes on from where `progress` says.
SweepDistance DistanceToSweep(Sweep sweep, uint element, vec3 point, float ceiling, inout SearchProgress progress)
{
    if (progress.probes == 0u)
    {
        Moment best = NearestMoment(sweep, point, ceiling);
        if (!kConvexTool && best.distance > 0.0 && length(best.normal) < kLeastKink)
            return SweepDistance(best.distance, best.side);
        if (kConvexTool || best.distance >= -kPushedOut)
            return SweepDistance(best.distance / clamp(length(best.normal), 0.05, 1.0), best.normal);
        if (LoopsCutShort())
            return kOutOfReach;
        progress = ProgressOf(BeginDepthSearch(point, best));
    }
    DepthSearch search = DepthSearchOf(progress);
    SweepDistance depth = DepthInSweep(sweep, element, point, search, ceiling);
    progress = ProgressOf(search);
    return depth;
}
