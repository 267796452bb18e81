// Counts the keys of each chunk by digit.

#include "RadixChunk.glsl"

shared uint histogram[kDigits];

void main()
{
    for (uint digit = gl_LocalInvocationID.x; digit < kDigits; digit += gl_WorkGroupSize.x)
        histogram[digit] = 0u;
    barrier();

    uint end = min((GroupIndex() + 1u) * kChunkSize, nElements);
    for (uint i = GroupIndex() * kChunkSize + gl_LocalInvocationID.x; i < end; i += gl_WorkGroupSize.x)
        atomicAdd(histogram[DigitOf(keys[i])], 1u);
    barrier();

    if (GroupIndex() < nChunks)
        for (uint digit = gl_LocalInvocationID.x; digit < kDigits; digit += gl_WorkGroupSize.x)
            counts[CounterOf(digit)] = histogram[digit];
}
