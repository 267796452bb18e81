// The vertices of the surface. The including kernel defines VERTICES_BINDING and RECORDS_BINDING.

#include "SurfacePoint.glsl"

layout(std430, binding = VERTICES_BINDING) readonly buffer VerticesBuffer { vec4 vertices[]; };
layout(std430, binding = RECORDS_BINDING) readonly buffer RecordsBuffer { uvec2 records[]; };

SurfacePoint VertexAt(uint index)
{
    return MakeSurfacePoint(vertices[index], records[index]);
}
