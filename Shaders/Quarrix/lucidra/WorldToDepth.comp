#version 430
// The depth of every probe at its pixel, as the depth buffer would hold it.

layout(local_size_x = 256) in;

#include "Kernel.glsl"

layout(std430, binding = 0) writeonly buffer DepthImageBuffer { float depthImage[]; };
layout(std430, binding = 1) readonly buffer PixelListBuffer { uint pixelList[]; };
layout(std430, binding = 2) readonly buffer ProbesBuffer { vec4 probes[]; };

uniform mat4 cameraMatrix; // Model to clip space.
uniform uint indexBufferLen;

void main()
{
    uint probe = InvocationIndex();
    if (probe >= indexBufferLen)
        return;
    vec4 clip = cameraMatrix * vec4(probes[probe].xyz, 1.0);
    depthImage[pixelList[probe]] = clamp(0.5 * clip.z / clip.w + 0.5, 0.0, 1.0);
}
