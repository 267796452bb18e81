#version 430
// Measures points against the profile that turning has left, revolved about an axis along z.

layout(local_size_x = 128) in;

#include "Kernel.glsl"
#include "Outline.glsl"
#include "Projection.glsl"

layout(std430, binding = 0) readonly buffer PointsBuffer { vec4 points[]; };
layout(std430, binding = 1) readonly buffer SortedSlotsBuffer { uint sortedSlots[]; };
layout(std430, binding = 2) readonly buffer SegmentsBuffer { vec4 segments[]; };
layout(std430, binding = 3) readonly buffer SegmentElementsBuffer { uint segmentElements[]; };
layout(std430, binding = 4) readonly buffer PartitionEndsBuffer { int partitionEnds[]; };
layout(std430, binding = 6) buffer DistancesBuffer { int distances[]; };
layout(std430, binding = 7) buffer ProjectionsBuffer { Projection projections[]; };

uniform uint nPoints;
uniform uint nPartitions;
uniform float minAxialCoord;
uniform float maxAxialCoord;
uniform bool useMapping;
uniform vec3 revolutionAxis;
uniform float margin;            // How far along the axis a partition lists segments beyond itself.
uniform bool untouchedAreSurfaces; // Otherwise those segments only stand in for the initial material.

float DistanceToSegment(vec2 point, vec2 from, vec2 to)
{
    vec2 along = to - from;
    return distance(point, from + clamp(dot(point - from, along) / dot(along, along), 0.0, 1.0) * along);
}

bool IsSurface(vec4 segment, uint element)
{
    bool onAxis = max(segment.y, segment.w) < 1e-6;
    return !onAxis && segment.xy != segment.zw && (untouchedAreSurfaces || !IsUntouched(element));
}

void main()
{
    uint point = InvocationIndex();
    if (point >= nPoints)
        return;
    vec2 radial = points[point].xy - revolutionAxis.xy;
    vec2 inProfile = vec2(points[point].z, length(radial));
    float place = (inProfile.x - minAxialCoord) / (maxAxialCoord - minAxialCoord);
    int part = int(clamp(place * float(nPartitions), 0.0, float(nPartitions - 1u)));

    OutlineQuery query = BeginOutline(inProfile);
    float least = kFar;
    uint element = kUntouched;
    for (int i = part == 0 ? 0 : partitionEnds[part - 1] + 1; i <= partitionEnds[part]; ++i)
    {
        vec4 segment = segments[i];
        if (!IsSurface(segment, segmentElements[i]))
            continue;
        AddSegment(query, segment.xy, segment.zw);
        float away = DistanceToSegment(inProfile, segment.xy, segment.zw);
        element = away < least ? segmentElements[i] : element;
        least = min(least, away);
    }
    if (least > margin)
        return;

    OutlineDistance outline = EndOutline(query);
    vec3 normal = outline.normal.y * NormalizeOrZero(vec3(radial, 0.0)) + vec3(0.0, 0.0, outline.normal.x);
    Projection projection = MakeProjection(-outline.distance, normal, element);
    uint slot = useMapping ? sortedSlots[point] : point;
    if (projection.clearance < distances[slot])
    {
        distances[slot] = projection.clearance;
        projections[slot] = projection;
    }
}
