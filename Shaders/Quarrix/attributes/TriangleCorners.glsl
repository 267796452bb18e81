// The triangles of the surface: indices at binding 0 and vertices at 1.

#include "Vectors.glsl"

layout(std430, binding = 0) readonly buffer IndicesBuffer { uint indices[]; };
layout(std430, binding = 1) readonly buffer VerticesBuffer { vec4 vertices[]; };

uniform uint nTriangles;

uvec3 CornersOf(uint triangle)
{
    return uvec3(indices[3u * triangle], indices[3u * triangle + 1u], indices[3u * triangle + 2u]);
}

vec3 FaceNormalOf(uint triangle)
{
    uvec3 corners = CornersOf(triangle);
    return TriangleNormal(vertices[corners.x].xyz, vertices[corners.y].xyz, vertices[corners.z].xyz);
}

vec4 CenterOf(uint triangle)
{
    uvec3 corners = CornersOf(triangle);
    return vec4((vertices[corners.x].xyz + vertices[corners.y].xyz + vertices[corners.z].xyz) / 3.0, 0.0);
}
