#version 430
// Counts the valid edge records of each work group.

layout(local_size_x = 256) in;

#include "Kernel.glsl"
#include "ValidEdgesOfGroup.glsl"

layout(std430, binding = 1) writeonly buffer CountsBuffer { uint counts[]; };

void main()
{
    FindValidEdges();
    if (gl_LocalInvocationID.x == 0u && InvocationIndex() < bufferLen)
        counts[GroupIndex()] = ValidEdgesFromHere();
}
