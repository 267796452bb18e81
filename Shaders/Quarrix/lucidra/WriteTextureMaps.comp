#version 430
// The normal, depth and colour of every probe at its pixel. Pixels without a probe keep the background.

layout(local_size_x = 256) in;

#include "Kernel.glsl"
#include "ElementColors.glsl"
#include "PackedNormal.glsl"

layout(std430, binding = 0) readonly buffer PixelListBuffer { uint pixelList[]; };
layout(std430, binding = 1) readonly buffer RecordsBuffer { uvec2 records[]; };
layout(std430, binding = 2) readonly buffer DepthImageBuffer { float depthImage[]; };
layout(std430, binding = 4) writeonly buffer NormalsBuffer { uint normals[]; };
layout(std430, binding = 5) writeonly buffer DistancesBuffer { float distances[]; };
layout(std430, binding = 6) writeonly buffer ColorsBuffer { uint colors[]; };

uniform uint indexCount;

void main()
{
    uint probe = InvocationIndex();
    if (probe >= indexCount)
        return;
    uint pixel = pixelList[probe];
    uvec2 record = records[probe];
    vec3 normal = UnpackNormal(record.x);
    normals[pixel] = packSnorm4x8(vec4(dot(normal, normal) > 0.25 ? normalize(normal) : vec3(0.0), 0.0));
    distances[pixel] = depthImage[pixel];
    colors[pixel] = packUnorm4x8(colorTable[ColorIndexOf(record.y)]);
}
