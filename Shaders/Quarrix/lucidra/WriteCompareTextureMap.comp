#version 430
// Places each probe's deviation at its pixel.

layout(local_size_x = 256) in;

#include "Kernel.glsl"

layout(std430, binding = 0) readonly buffer PixelListBuffer { uint pixelList[]; };
layout(std430, binding = 1) readonly buffer ProbesBuffer { vec4 probes[]; };
layout(std430, binding = 2) writeonly buffer CompareValuesBuffer { float compareValues[]; };

uniform uint indexCount;

void main()
{
    uint probe = InvocationIndex();
    if (probe < indexCount)
        compareValues[pixelList[probe]] = probes[probe].w;
}
