// Reading the triangles of a model. C++ twin: GPUModel. The includer defines VERTEX_BINDING and INDEX_BINDING.

struct ModelVertex
{
    vec3 position;
    uint normal;
};

layout(std430, binding = VERTEX_BINDING) readonly buffer ModelVertices { ModelVertex modelVertices[]; };
layout(std430, binding = INDEX_BINDING) readonly buffer ModelIndices { uint modelIndices[]; };

uniform uint TrianglesCount;

/// Triangles that share a corner must get the very same point, whatever the compiler makes of each use.
vec3 ModelCorner(uint triangle, uint corner, mat4 transform)
{
    const vec3 p = modelVertices[modelIndices[3u * triangle + corner]].position;
    precise vec3 moved = transform[0].xyz * p.x + transform[1].xyz * p.y + transform[2].xyz * p.z + transform[3].xyz;
    return moved;
}

/// Its corners are the columns.
mat3 ModelTriangle(uint triangle, mat4 transform)
{
    return mat3(ModelCorner(triangle, 0u, transform), ModelCorner(triangle, 1u, transform),
                ModelCorner(triangle, 2u, transform));
}
