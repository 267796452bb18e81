#version 430

// Two passes over the same points, scissored to one pixel. The first finds the best rank among the points that cover
// it, the second the earliest move of that rank. Minima do not depend on the order in which fragments arrive.

uniform ivec2 WindowSize;
uniform bool ranking;

// A move for each pixel, rows from the bottom; then the best rank.
layout(std430, binding = 3) buffer PickBuffer
{
    uint ids[];
};

flat in uint move;
flat in vec2 centre;

const uint kDepthBits = 24u;
const uint kMaxDepth = (1u << kDepthBits) - 1u;
const float kMaxSquaredDistance = 254.0;

// Lower is better: by the distance to the pixel, then by depth.
uint Rank()
{
    vec2 offset = gl_FragCoord.xy - centre;
    uint squaredDistance = uint(min(dot(offset, offset), kMaxSquaredDistance));
    return squaredDistance << kDepthBits | min(uint(gl_FragCoord.z * float(kMaxDepth)), kMaxDepth);
}

void main()
{
    int bestRank = WindowSize.x * WindowSize.y;
    ivec2 pixel = ivec2(gl_FragCoord.xy);
    if (ranking)
        atomicMin(ids[bestRank], Rank());
    else if (Rank() == ids[bestRank])
        atomicMin(ids[pixel.y * WindowSize.x + pixel.x], move);
    discard;
}
