// The triangles around a vertex, and what it costs to slide the vertex into one of its neighbours.

#include "Contraction.glsl"
#include "ElementColors.glsl"
#include "SurfaceRecord.glsl"

// The surface under each triangle's centre.
layout(std430, binding = 2) readonly buffer TriangleRecordsBuffer { uvec2 triangleRecords[]; };

const uint kLargestStar = 16u;
const float kAlongSurfaceCosine = 0.98;
const float kMisfitCosine = 0.5;
const float kMendingGain = 0.2;

// Triangle i is (centre, first[i], second[i]), with positions relative to the centre.
struct Star
{
    uint size;
    uint corner[kLargestStar];
    vec3 first[kLargestStar];
    vec3 second[kLargestStar];
    vec3 surfaceNormal[kLargestStar];
    uint borderEdges; // Bit i: the colour changes across the edge to first[i].
    float misfit;     // The sum over the triangles.
};

Star star;

// Worked out where it is needed rather than kept: a software renderer holds each invocation's star in memory, and
// reading it back costs more than the cross product.
vec3 FaceNormal(uint i)
{
    return NormalizeOrZero(cross(star.first[i], star.second[i]));
}

uint TriangleColor(uint corner)
{
    return ColorIndexOf(triangleRecords[corner / 3u].y);
}

// About the area of a triangle that is folded over or stands across the surface; 0 for any other.
float Misfit(vec3 first, vec3 second, vec3 surfaceNormal)
{
    vec3 across = cross(first, second);
    return max(kMisfitCosine * length(across) - dot(across, surfaceNormal), 0.0);
}

uint FindBorderEdges()
{
    uint edges = 0u;
    for (uint i = 0u; i < star.size; ++i)
        for (uint j = 0u; j < star.size; ++j)
            if (star.first[i] == star.second[j] && TriangleColor(star.corner[i]) != TriangleColor(star.corner[j]))
                edges |= 1u << i;
    return edges;
}

// False when the vertex has too many triangles.
bool LoadStar(uint vertex)
{
    vec3 centre = vertices[vertex].xyz;
    uint colors = 0u;
    star.size = 0u;
    star.misfit = 0.0;
    for (uint corner = firstCorner[vertex]; corner != kNone; corner = nextCorner[corner])
    {
        if (star.size == kLargestStar)
            return false;
        vec3 first = vertices[NextVertex(corner)].xyz - centre;
        vec3 second = vertices[PreviousVertex(corner)].xyz - centre;
        vec3 faceNormal = NormalizeOrZero(cross(first, second));
        vec3 surfaceNormal = RecordNormal(triangleRecords[corner / 3u]);

        uint i = star.size++;
        star.corner[i] = corner;
        star.first[i] = first;
        star.second[i] = second;
        star.surfaceNormal[i] = surfaceNormal == vec3(0.0) ? faceNormal : surfaceNormal;
        star.misfit += Misfit(first, second, star.surfaceNormal[i]);
        colors |= 1u << (TriangleColor(corner) & 31u);
    }
    star.borderEdges = bitCount(colors) > 1 ? FindBorderEdges() : 0u;
    return true;
}

float MisfitAfter(vec3 move)
{
    float misfit = 0.0;
    for (uint i = 0u; i < (star.misfit > 0.0 ? star.size : 0u); ++i)
        misfit += Misfit(star.first[i] - move, star.second[i] - move, star.surfaceNormal[i]);
    return misfit;
}

// Refinement may carry a crease past the corner it ends in, which folds the triangles there. Sliding the vertex back
// mends that, and goes before any other collapse.
bool Mends(float misfitAfter)
{
    return misfitAfter < 0.75 * star.misfit;
}

// What a mend is worth in deviation: a small dent is better than a large fold.
float MendingGain(float misfitAfter)
{
    return Mends(misfitAfter) ? kMendingGain * sqrt(star.misfit - misfitAfter) : 0.0;
}

// How far the centre leaves the surface, its creases and its colour borders when it moves by `move`. On a curved
// surface this is about the sag of the longer edges that result, so it cannot pile up unseen over many collapses.
// A move that mends is not held to the triangles that are wrong, nor to their colours. Less `gain`, the worth of the
// mend. The triangles that remain are not looked at once the deviation is above `limit`: they could only add to it.
float Deviation(vec3 move, bool mends, float gain, float limit)
{
    float deviation = 0.0;
    for (uint i = 0u; i < star.size && !(deviation - gain > limit); ++i)
    {
        // A triangle that lies along the surface may be judged by either plane: the stored normal is coarse, but a
        // narrow triangle's own is unsteady. One that bridges a crease only has its own, or the bridge would widen.
        vec3 faceNormal = FaceNormal(i);
        float offSurface = abs(dot(star.surfaceNormal[i], move));
        float offFace = faceNormal == vec3(0.0) ? offSurface : abs(dot(faceNormal, move));
        bool alongSurface = dot(faceNormal, star.surfaceNormal[i]) > kAlongSurfaceCosine;
        if (!mends || dot(faceNormal, star.surfaceNormal[i]) > kMisfitCosine)
            deviation = max(deviation, alongSurface ? min(offSurface, offFace) : offFace);
        if (!mends && (star.borderEdges >> i & 1u) != 0u)
            deviation = max(deviation, length(cross(NormalizeOrZero(star.first[i]), move)));
    }
    return deviation - gain;
}
