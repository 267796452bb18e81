#version 430
// Lists the flagged pixels in pixel order, each with its surface point as a probe.

layout(local_size_x = 256) in;

#include "Kernel.glsl"

layout(std430, binding = 0) readonly buffer PositionsBuffer { vec4 positions[]; };
layout(std430, binding = 1) readonly buffer PrefixBuffer { uint prefix[]; };
layout(std430, binding = 2) writeonly buffer PixelListBuffer { uint pixelList[]; };
layout(std430, binding = 3) writeonly buffer ProbesBuffer { vec4 probes[]; };

uniform uint width;
uniform uint bufferLen;
uniform uint modulus;

void main()
{
    uint pixel = InvocationIndex();
    if (pixel >= bufferLen)
        return;
    uint before = pixel == 0u ? 0u : prefix[pixel - 1u];
    if (prefix[pixel] == before)
        return;
    pixelList[before] = pixel;
    probes[before] = vec4(positions[pixel].xyz, 0.0);
}
