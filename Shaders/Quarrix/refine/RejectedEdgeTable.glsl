// An open-addressed table of the edges that the previous round tried and left whole.

#include "EdgeKey.glsl"

struct RejectedEdge
{
    uint index;
    uint first;
    uint second;
};

layout(std430, binding = 1) buffer TableBuffer { RejectedEdge table[]; };

uniform uint hashtableSize;
