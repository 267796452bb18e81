// An enhanced point with its tangent plane. On a crease the plane is that of either side, or one between them.

#include "SurfaceRecord.glsl"

struct SurfacePoint
{
    vec3 position;
    vec3 normal;
};

SurfacePoint MakeSurfacePoint(vec4 position, uvec2 record)
{
    return SurfacePoint(position.xyz, RecordNormal(record));
}

// How far a position lies off the tangent plane.
float OffPlane(SurfacePoint point, vec3 position)
{
    return abs(dot(point.normal, position - point.position));
}
