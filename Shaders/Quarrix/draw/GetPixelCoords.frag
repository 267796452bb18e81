#version 430
// Writes the model position of the fragment that made a pixel's depth. Every fragment runs, whatever the depth test,
// and those of other surfaces lie at other depths.

in vec3 surfacePoint;

layout(std430, binding = 0) readonly buffer DepthImageBuffer { float depthImage[]; };
layout(std430, binding = 1) writeonly buffer PositionsBuffer { vec4 positions[]; };

uniform uint Width;

// The passes compute depths alike, so the fragment that won differs by rounding at most.
const float kSameDepth = 2.5e-7;

void main()
{
    uint pixel = uint(gl_FragCoord.y) * Width + uint(gl_FragCoord.x);
    float depth = depthImage[pixel];
    if (depth < 1.0 && abs(gl_FragCoord.z - depth) <= kSameDepth)
        positions[pixel] = vec4(surfacePoint, 1.0);
}
