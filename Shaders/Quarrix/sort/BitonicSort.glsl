// Steps of a bitonic sort of independent segments of nElements each, a power of two. A work group covers 512 elements.
// An invocation holds eight of them at a time, which lets it take three steps for one trip to memory.
// Equal keys are ordered by payload, so padding with the largest key and payload sorts behind every real element.

layout(local_size_x = 64) in;

#include "Kernel.glsl"
#include "SortKey.glsl"

layout(std430, binding = 0) buffer KeysBuffer { uint keys[]; };
layout(std430, binding = 1) buffer PayloadsBuffer { uint payloads[]; };

// Of the first step. If it reaches beyond the group's block, the dispatch takes three steps; otherwise all that remain.
uniform uint comparisonDistance;
uniform uint segmentSize; // Length of the runs that this stage leaves sorted.
uniform uint nElements;
uniform uint nSegments;

const uint kHeld = 8u;
const uint kBlockSize = kHeld * gl_WorkGroupSize.x;

shared uvec2 block[kBlockSize];

uvec2 held[kHeld]; // Key and payload of the elements at first + k * stride.

uint FirstHeld(uint invocation, uint stride)
{
    uint offset = invocation & (stride - 1u);
    return (invocation - offset) * kHeld + offset;
}

void LoadHeld(uint first, uint stride)
{
    for (uint k = 0u; k < kHeld; ++k)
        held[k] = uvec2(keys[first + k * stride], payloads[first + k * stride]);
}

void StoreHeld(uint first, uint stride)
{
    for (uint k = 0u; k < kHeld; ++k)
    {
        keys[first + k * stride] = held[k].x;
        payloads[first + k * stride] = held[k].y;
    }
}

// Runs ascend and descend in turn, except that the last stage leaves every segment ascending.
bool IsOutOfOrder(uvec2 lower, uvec2 upper, uint position, uint runLength)
{
    bool descending = (position & (nElements - 1u) & runLength) != 0u;
    bool greater = lower.x == upper.x ? lower.y > upper.y : KeyOrder(lower.x) > KeyOrder(upper.x);
    return greater != descending;
}

// The step between held elements `apart` places apart, if it is due.
void Exchange(uint apart, uint first, uint stride, uint runLength)
{
    bool due = apart * stride <= min(runLength / 2u, comparisonDistance);
    for (uint pair = 0u; pair < kHeld / 2u; ++pair)
    {
        uint k = 2u * pair - (pair & (apart - 1u));
        uvec2 lower = held[k];
        uvec2 upper = held[k + apart];
        bool swap = due && IsOutOfOrder(lower, upper, first + k * stride, runLength);
        held[k] = swap ? upper : lower;
        held[k + apart] = swap ? lower : upper;
    }
}

void ExchangeHeld(uint first, uint stride, uint runLength)
{
    Exchange(4u, first, stride, runLength);
    Exchange(2u, first, stride, runLength);
    Exchange(1u, first, stride, runLength);
}

// Trades the held elements for those at another stride, through the block.
void Regroup(uint stride, uint newStride)
{
    for (uint k = 0u; k < kHeld; ++k)
        block[FirstHeld(gl_LocalInvocationID.x, stride) + k * stride] = held[k];
    barrier();
    for (uint k = 0u; k < kHeld; ++k)
        held[k] = block[FirstHeld(gl_LocalInvocationID.x, newStride) + k * newStride];
}

// Within a block the elements are held at a stride of 64, of 8 and then of 1.
uint FirstStrideOfStage(uint runLength)
{
    return runLength > kHeld * kHeld ? kHeld * kHeld : runLength > kHeld ? kHeld : 1u;
}

// Every condition here is the same for a whole group, as the barriers require.
void main()
{
    if (GroupIndex() >= nElements / kBlockSize * nSegments)
        return;

    // The stages below the size of a block need no dispatches of their own.
    uint runLength = segmentSize == kBlockSize ? 2u : segmentSize;
    bool acrossBlocks = comparisonDistance >= kBlockSize;
    uint stride = acrossBlocks ? comparisonDistance / 4u : FirstStrideOfStage(runLength);
    LoadHeld(FirstHeld(InvocationIndex(), stride), stride);
    ExchangeHeld(FirstHeld(InvocationIndex(), stride), stride, runLength);

    while (!acrossBlocks && (stride > 1u || runLength < segmentSize))
    {
        runLength *= stride == 1u ? 2u : 1u;
        uint next = stride > 1u ? stride / kHeld : FirstStrideOfStage(runLength);
        Regroup(stride, next);
        stride = next;
        ExchangeHeld(FirstHeld(InvocationIndex(), stride), stride, runLength);
    }
    StoreHeld(FirstHeld(InvocationIndex(), stride), stride);
}
