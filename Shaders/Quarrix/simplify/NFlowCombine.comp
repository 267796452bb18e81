#version 430
// Turns each vertex's sum of normals, in place, into their mean direction as floats.

layout(local_size_x = 256) in;

#include "Kernel.glsl"
#include "Vectors.glsl"

layout(std430, binding = 0) buffer FlowBuffer { ivec4 flow[]; };

uniform uint nVertices;

void main()
{
    uint v = InvocationIndex();
    if (v < nVertices)
        flow[v] = floatBitsToInt(vec4(NormalizeOrZero(vec3(flow[v].xyz)), 0.0));
}
