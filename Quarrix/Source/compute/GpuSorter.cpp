#include "Quarrix/Source/compute/GpuSorter.h"

#include "Quarrix/Source/compute/ComputeKernel.h"
#include "Quarrix/Source/compute/Kernels.h"
#include "Quarrix/Source/compute/PrefixSum.h"
#include "Quarrix/Source/compute/Utils.h"

#include <algorithm>
#include <bit>

namespace Qrx::GpuSorter
{
namespace
{
constexpr uint32_t kLargestBitonicInput = 262'144;
/// From here on one input is sorted faster by digits than by a bitonic network, though with many more dispatches.
constexpr uint32_t kLeastRadixInput = 16'384;
/// The elements of one work group, in both sorts.
constexpr uint32_t kBlockSize = 512;
constexpr uint32_t kStepsAcrossBlocks = 3;
constexpr uint32_t kRadixDigits = 256;
constexpr uint32_t kRadixDigitBits = 8;
constexpr uint32_t kRadixPasses = 4;

struct SortKernels
{
    std::string_view bitonic;
    std::string_view radixCounts;
    std::string_view radixScatter;
};

constexpr SortKernels kUintKernels{"BitonicSortUint.comp", "RadixSortUintCounts.comp", "RadixSortUint.comp"};
constexpr SortKernels kFloatKernels{"BitonicSortFloat.comp", "RadixSortFloatCounts.comp", "RadixSortFloat.comp"};

/// The passes that a radix sort of keys up to `largestKey` needs: a pass over a digit that is 0 in every key keeps the
/// order it is given, so the digits above the largest key's are left out.
uint32_t RadixPassesUpTo(uint32_t largestKey)
{
    uint32_t passes = 1;
    while (passes < kRadixPasses && largestKey >> (kRadixDigitBits * passes) != 0)
        ++passes;
    return passes;
}

void RadixSort(const SortKernels& kernels, SSBO& keys, SSBO& payload, uint32_t count, uint32_t passes = kRadixPasses)
{
    const uint32_t chunks = Utils::DivideRoundingUp(count, kBlockSize);
    SSBO counts(BytesOf(chunks) * kRadixDigits);
    SSBO otherKeys(keys.Capacity());
    SSBO otherPayload(payload.Capacity());

    for (uint32_t pass = 0; pass < passes; ++pass)
    {
        const auto run = [&](std::string_view kernel)
        {
            ComputeKernel(kernel)
                .Bind(keys, otherKeys, counts, payload, otherPayload)
                .Set("pass", pass)
                .Set("nElements", count)
                .Set("nChunks", chunks)
                .DispatchGroups(chunks);
        };
        run(kernels.radixCounts);
        PrefixSum::Run(counts, counts);
        run(kernels.radixScatter);
        keys.Swap(otherKeys);
        payload.Swap(otherPayload);
    }

    // After an even number of passes the caller has its own storage back, with whatever lies beyond `count`; after an
    // odd number the sorted elements go back into it.
    if (passes % 2 != 0)
    {
        keys.Swap(otherKeys);
        payload.Swap(otherPayload);
        keys.SetDataWithoutResize(otherKeys, 0, BytesOf(count));
        payload.SetDataWithoutResize(otherPayload, 0, BytesOf(count));
    }
}

void BitonicSortSegments(const SortKernels& kernels, SSBO& keys, SSBO& payload, uint32_t length, uint32_t segments)
{
    const ComputeKernel kernel(kernels.bitonic);
    kernel.Bind(keys, payload).Set("nElements", length).Set("nSegments", segments);

    const auto dispatch = [&](uint32_t distance)
    { kernel.Set("comparisonDistance", distance).DispatchGroups(length / kBlockSize * segments); };

    // The first dispatch runs all stages up to the size of a block.
    for (uint32_t size = kBlockSize; size <= length; size *= 2)
    {
        kernel.Set("segmentSize", size);
        uint32_t distance = size / 2;
        for (; distance >= kBlockSize; distance >>= kStepsAcrossBlocks)
            dispatch(distance);
        dispatch(distance);
    }
}

void BitonicSortPadded(SSBO& keys, SSBO& payload, uint32_t count)
{
    constexpr uint32_t kPadding = 0xFFFFFFFF;
    const uint32_t paddedCount = std::max(std::bit_ceil(count), kBlockSize);
    if (paddedCount == count)
        return BitonicSortSegments(kUintKernels, keys, payload, count, 1);

    SSBO paddedKeys(BytesOf(paddedCount));
    SSBO paddedPayload(BytesOf(paddedCount));
    Kernels::CopyBufferAndWritePaddingValue(keys, count, paddedKeys, paddedCount, kPadding);
    Kernels::CopyBufferAndWritePaddingValue(payload, count, paddedPayload, paddedCount, kPadding);
    BitonicSortSegments(kUintKernels, paddedKeys, paddedPayload, paddedCount, 1);
    keys.SetDataWithoutResize(paddedKeys, 0, BytesOf(count));
    payload.SetDataWithoutResize(paddedPayload, 0, BytesOf(count));
}
} // namespace

void SortUint(SSBO& keys, SSBO& payload, uint32_t count, uint32_t largestKey)
{
    if (count >= kLeastRadixInput)
        RadixSort(kUintKernels, keys, payload, count, RadixPassesUpTo(largestKey));
    else if (count > 1)
        BitonicSortPadded(keys, payload, count);
}

void SortFloatByIndex(SSBO& keys, SSBO& indices, uint32_t count)
{
    // Both sorts then agree, so the choice is only one of speed.
    if (count >= kLeastRadixInput || !std::has_single_bit(count) || count < kBlockSize)
        RadixSort(kFloatKernels, keys, indices, count);
    else
        BitonicSortSegments(kFloatKernels, keys, indices, count, 1);
}

void SortFloat(SSBO& keys, SSBO& payload, uint32_t segmentLength, uint32_t segmentCount)
{
    if (segmentCount == 1 && segmentLength > kLargestBitonicInput)
        RadixSort(kFloatKernels, keys, payload, segmentLength);
    else
        BitonicSortSegments(kFloatKernels, keys, payload, segmentLength, segmentCount);
}
} // namespace Qrx::GpuSorter
