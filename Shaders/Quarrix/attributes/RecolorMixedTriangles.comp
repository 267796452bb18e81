#version 430
// A mixed triangle takes the colour of the surface under its centre.

layout(local_size_x = 256) in;

#include "Kernel.glsl"
#include "ElementColors.glsl"

layout(std430, binding = 0) writeonly buffer InstancesBuffer { uvec2 instances[]; };
layout(std430, binding = 1) readonly buffer MixedTrianglesBuffer { uint mixedTriangles[]; };
layout(std430, binding = 2) readonly buffer CenterElementsBuffer { uint centerElements[]; };

uniform uint nTriangles;

void main()
{
    uint i = InvocationIndex();
    if (i >= nTriangles)
        return;
    instances[mixedTriangles[i]].y = InstanceColorOf(centerElements[i]);
}
