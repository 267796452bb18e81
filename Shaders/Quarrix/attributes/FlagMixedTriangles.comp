#version 430

layout(local_size_x = 256) in;

#include "Kernel.glsl"
#include "UniformTriangle.glsl"

layout(std430, binding = 3) writeonly buffer MixedBuffer { uint mixed[]; };

void main()
{
    uint triangle = InvocationIndex();
    if (triangle >= nTriangles)
        return;
    mixed[triangle] = uint(!IsUniform(triangle));
}
