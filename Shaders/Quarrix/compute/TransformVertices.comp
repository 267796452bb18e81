#version 430
// Transforms vertices whose fourth word is a packed normal, and turns that normal with them.

layout(local_size_x = 256) in;

#include "Kernel.glsl"
#include "MeshVertex.glsl"

layout(std430, binding = 0) buffer VerticesBuffer { MeshVertex vertices[]; };

uniform uint nElements;
uniform mat4 transformation;

void main()
{
    uint i = InvocationIndex();
    if (i >= nElements)
        return;
    MeshVertex vertex = vertices[i];
    vertex.position = (transformation * vec4(vertex.position, 1.0)).xyz;
    vertex.normal = PackNormal(NormalizeOrZero(transpose(inverse(mat3(transformation))) * UnpackNormal(vertex.normal)));
    vertices[i] = vertex;
}
