// Steps of a bitonic sort of independent segments of nElements each, a power of two. A work group covers 512 elements.
// Equal keys are ordered by payload, so padding with the largest key and payload sorts behind every real element.

layout(local_size_x = 256) in;

#include "Kernel.glsl"
#include "SortKey.glsl"

layout(std430, binding = 0) buffer KeysBuffer { uint keys[]; };
layout(std430, binding = 1) buffer PayloadsBuffer { uint payloads[]; };

uniform uint comparisonDistance;
uniform uint segmentSize; // Length of the runs that this stage leaves sorted.
uniform uint nElements;
uniform uint nSegments;

const uint kBlockSize = 2u * gl_WorkGroupSize.x;

shared uvec2 block[kBlockSize];

uvec2 Load(uint i)
{
    return uvec2(keys[i], payloads[i]);
}

void Store(uint i, uvec2 element)
{
    keys[i] = element.x;
    payloads[i] = element.y;
}

// The lower element of a pair.
uint LowerOf(uint pair, uint distance)
{
    return 2u * pair - (pair & (distance - 1u));
}

// Runs ascend and descend in turn, except that the last stage leaves every segment ascending.
bool IsOutOfOrder(uvec2 lower, uvec2 upper, uint position, uint runLength)
{
    bool descending = (position & (nElements - 1u) & runLength) != 0u;
    bool greater = lower.x == upper.x ? lower.y > upper.y : KeyOrder(lower.x) > KeyOrder(upper.x);
    return greater != descending;
}

void ExchangeAcrossBlocks()
{
    uint i = LowerOf(InvocationIndex(), comparisonDistance);
    uvec2 lower = Load(i);
    uvec2 upper = Load(i + comparisonDistance);
    if (IsOutOfOrder(lower, upper, i, segmentSize))
    {
        Store(i, upper);
        Store(i + comparisonDistance, lower);
    }
}

void FinishStageInBlock()
{
    uint first = GroupIndex() * kBlockSize;
    uint local = gl_LocalInvocationID.x;
    block[local] = Load(first + local);
    block[local + gl_WorkGroupSize.x] = Load(first + local + gl_WorkGroupSize.x);
    barrier();

    // The stages below the size of a block need no dispatches of their own.
    for (uint runLength = segmentSize == kBlockSize ? 2u : segmentSize; runLength <= segmentSize; runLength <<= 1)
        for (uint distance = min(runLength / 2u, comparisonDistance); distance > 0u; distance >>= 1)
        {
            uint i = LowerOf(local, distance);
            uvec2 lower = block[i];
            uvec2 upper = block[i + distance];
            if (IsOutOfOrder(lower, upper, first + i, runLength))
            {
                block[i] = upper;
                block[i + distance] = lower;
            }
            barrier();
        }

    Store(first + local, block[local]);
    Store(first + local + gl_WorkGroupSize.x, block[local + gl_WorkGroupSize.x]);
}

// Both conditions are the same for a whole group, as the barriers require.
void main()
{
    if (GroupIndex() < nElements / kBlockSize * nSegments)
    {
        if (comparisonDistance > gl_WorkGroupSize.x)
            ExchangeAcrossBlocks();
        else
            FinishStageInBlock();
    }
}
