// Which of a work group's 256 edge records are valid.

#include "BitField.glsl"
#include "EdgeKey.glsl"

layout(std430, binding = 0) readonly buffer EdgesBuffer { uvec2 edges[]; };

uniform uint bufferLen;

const uint kValidWords = gl_WorkGroupSize.x / 32u;

shared uint validBits[kValidWords];

// Returns whether this invocation's record is valid. The whole group must call it.
bool FindValidEdges()
{
    uint local = gl_LocalInvocationID.x;
    if (local < kValidWords)
        validBits[local] = 0u;
    barrier();

    bool valid = InvocationIndex() < bufferLen && IsValidEdge(edges[InvocationIndex()]);
    if (valid)
        atomicOr(validBits[local >> 5], BitOf(local));
    barrier();
    return valid;
}

// The valid records of the group from this invocation's on.
uint ValidEdgesFromHere()
{
    uint local = gl_LocalInvocationID.x;
    uint count = uint(bitCount(validBits[local >> 5] >> (local & 31u)));
    for (uint word = (local >> 5) + 1u; word < kValidWords; ++word)
        count += uint(bitCount(validBits[word]));
    return count;
}
