#include "PackedNormal.glsl"
#include "ViewRay.glsl"

// Whether the surface found for a probe turns away from the viewer. A probe without a surface has no normal.
bool IsBackFacing(vec4 probe, uvec2 record)
{
    vec3 normal = UnpackNormal(record.x);
    if (dot(normal, normal) < 0.25)
        return false;
    vec3 world = (modelMatrix * vec4(probe.xyz, 1.0)).xyz;
    return dot(mat3(modelMatrix) * normal, ViewDirectionAt(world)) > 0.0;
}
