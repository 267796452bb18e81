// The nearest point of a triangle of a closed mesh, with the pseudo-normal that tells inside from outside there.

#include "MeshVertex.glsl"

layout(std430, binding = 2) readonly buffer VerticesBuffer { MeshVertex vertices[]; };
layout(std430, binding = 3) readonly buffer IndicesBuffer { uint indices[]; };
layout(std430, binding = 4) readonly buffer EdgeNormalsBuffer { uint edgeNormals[]; };

struct MeshTriangle
{
    vec3 corners[3];
    vec3 cornerNormals[3];
    vec3 edgeNormals[3]; // Edge k runs from corner k to the next.
    vec3 normal;         // Zero for a triangle without area.
};

struct NearestOnTriangle
{
    vec3 offset; // From the nearest point to the given one.
    vec3 pseudoNormal;
};

MeshTriangle LoadTriangle(uint index)
{
    MeshTriangle triangle;
    for (uint k = 0u; k < 3u; ++k)
    {
        MeshVertex vertex = vertices[indices[3u * index + k]];
        triangle.corners[k] = vertex.position;
        triangle.cornerNormals[k] = UnpackNormal(vertex.normal);
        triangle.edgeNormals[k] = UnpackNormal(edgeNormals[3u * index + k]);
    }
    triangle.normal = TriangleNormal(triangle.corners[0], triangle.corners[1], triangle.corners[2]);
    return triangle;
}

NearestOnTriangle FindNearest(MeshTriangle triangle, vec3 point)
{
    NearestOnTriangle nearest = NearestOnTriangle(vec3(1e15), vec3(0.0));
    bool overFace = triangle.normal != vec3(0.0);
    for (uint k = 0u; k < 3u; ++k)
    {
        uint next = (k + 1u) % 3u;
        vec3 edge = triangle.corners[next] - triangle.corners[k];
        vec3 offset = point - triangle.corners[k];
        overFace = overFace && dot(cross(edge, offset), triangle.normal) >= 0.0;

        float along = clamp(dot(offset, edge) / max(dot(edge, edge), 1e-30), 0.0, 1.0);
        offset -= along * edge;
        if (dot(offset, offset) < dot(nearest.offset, nearest.offset))
        {
            nearest.offset = offset;
            nearest.pseudoNormal = along == 0.0   ? triangle.cornerNormals[k]
                                   : along == 1.0 ? triangle.cornerNormals[next]
                                                  : triangle.edgeNormals[k];
        }
    }
    if (overFace)
        return NearestOnTriangle(dot(point - triangle.corners[0], triangle.normal) * triangle.normal, triangle.normal);
    return nearest;
}
