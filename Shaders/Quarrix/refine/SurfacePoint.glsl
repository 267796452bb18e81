// An enhanced point with its tangent plane.

#include "SurfaceRecord.glsl"

// Set in the normal of a vertex that was put on a crease or a corner: its plane is only that of one of the faces there.
const uint kOnCreaseBit = 0x40000000u;

struct SurfacePoint
{
    vec3 position;
    vec3 normal;
    bool onCrease;
};

SurfacePoint MakeSurfacePoint(vec4 position, uvec2 record)
{
    return SurfacePoint(position.xyz, RecordNormal(record), (record.x & kOnCreaseBit) != 0u);
}

// How far a position lies off the tangent plane.
float OffPlane(SurfacePoint point, vec3 position)
{
    return abs(dot(point.normal, position - point.position));
}

// The chord between two normals; about the angle between them.
float Turn(SurfacePoint a, SurfacePoint b)
{
    return distance(a.normal, b.normal);
}
