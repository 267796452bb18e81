// Moves each element to its place, keeping the order of equal digits: the group takes its chunk 32 elements at a time,
// and a word of one bit per invocation tells each element how many of those before it share its digit.

#include "RadixChunk.glsl"

layout(std430, binding = 1) writeonly buffer SortedKeysBuffer { uint sortedKeys[]; };
layout(std430, binding = 3) readonly buffer PayloadsBuffer { uint payloads[]; };
layout(std430, binding = 4) writeonly buffer SortedPayloadsBuffer { uint sortedPayloads[]; };

shared uint nextPlace[kDigits];
shared uint holders[kDigits];

void main()
{
    if (GroupIndex() < nChunks)
        for (uint digit = gl_LocalInvocationID.x; digit < kDigits; digit += gl_WorkGroupSize.x)
        {
            nextPlace[digit] = CounterOf(digit) == 0u ? 0u : counts[CounterOf(digit) - 1u];
            holders[digit] = 0u;
        }
    barrier();

    uint ownBit = 1u << gl_LocalInvocationID.x;
    for (uint offset = 0u; offset < kChunkSize; offset += gl_WorkGroupSize.x)
    {
        uint i = GroupIndex() * kChunkSize + offset + gl_LocalInvocationID.x;
        bool present = i < nElements;
        uint key = present ? keys[i] : 0u;
        uint digit = DigitOf(key);
        if (present)
            atomicOr(holders[digit], ownBit);
        barrier();

        uint peers = holders[digit];
        uint place = nextPlace[digit] + uint(bitCount(peers & (ownBit - 1u)));
        barrier();

        if (present)
        {
            sortedKeys[place] = key;
            sortedPayloads[place] = payloads[i];
            if (findMSB(peers) == int(gl_LocalInvocationID.x))
            {
                nextPlace[digit] = place + 1u;
                holders[digit] = 0u;
            }
        }
        barrier();
    }
}
