/*
 * Sorts points along x, then along y within each slab, then along z within each column, and
 * records the bin boundaries after each pass. The points themselves stay put until the end: the
 * passes reorder an index mapping, and one final gather moves the points through it. Padding fills
 * the bins up to equal size.
 */
#include "Quarrix/Source/compute/NestedBinLookup.h"

#include "Quarrix/Source/compute/ComputeKernel.h"
#include "Quarrix/Source/compute/GpuSorter.h"
#include "Quarrix/Source/compute/Kernels.h"
#include "Quarrix/Source/compute/Utils.h"

#include <algorithm>
#include <bit>

namespace Qrx
{
namespace
{
// The bits of +infinity as a float, so padding sorts behind every finite coordinate.
constexpr uint32_t kInfinityBits = 0x7F800000;
constexpr uint32_t kPointWords = 4;
/// The shortest segment the sort takes.
constexpr uint32_t kMinColumnSize = 512;

uint32_t BinsPerDimFor(uint32_t count)
{
    return count < 2'048 ? 4 : count < 16'384 ? 8 : count < 131'072 ? 16 : 32;
}
} // namespace

uint32_t NestedBinLookup::CapacityFor(uint32_t count)
{
    const uint32_t bins = BinsPerDimFor(count);
    // A column must hold at least 512 elements for the last sort. For 3,000 points there are 8
    // bins per axis, so 512 * 64 = 32,768 outweighs 4,096, and a cell holds 64.
    return std::max(kMinColumnSize * bins * bins, std::bit_ceil(count));
}

uint32_t NestedBinLookup::Build(const SSBO& points, SSBO& sorted, uint32_t count)
{
    using Kernels::MappingDirection;

    const uint32_t bins = m_binsPerDim = BinsPerDimFor(count);
    const uint32_t capacity = CapacityFor(count);
    m_elementsPerBin = capacity / (bins * bins * bins);
    m_table.SetCapacity(BytesOf(bins + bins * bins + bins * bins * bins));
    Kernels::MakeCountingBuffer(m_mapping, capacity);

    SSBO coordinates(BytesOf(capacity));
    SSBO keys(BytesOf(capacity));
    for (uint32_t tier = 0, parents = 1; tier < 3; ++tier, parents *= bins)
    {
        Kernels::CopyBufferAndWritePaddingValue(points, kPointWords * count, coordinates, capacity, kInfinityBits, tier,
                                                kPointWords);
        // The coordinates are in input order, so the keys must first follow the mapping that the
        // previous tiers left.
        Kernels::SortUsingMapping(coordinates, keys, sizeof(float), m_mapping, capacity, MappingDirection::Gather);

        // Padding stays behind all points from tier to tier, so what holds nothing else is in order already.
        const uint32_t length = std::clamp(std::bit_ceil(count), kMinColumnSize, capacity / parents);
        // For 3,000 points the lengths are 4,096, 4,096 and 512. The last tier thus sorts 6
        // segments, and the columns behind them hold nothing but padding.
        if (tier == 0)
            GpuSorter::SortFloatByIndex(keys, m_mapping, length); // The mapping still counts up.
        else
            GpuSorter::SortFloat(keys, m_mapping, length, Utils::DivideRoundingUp(count, length));

        const uint32_t binsInTier = parents * bins;
        ComputeKernel("CreateNestedBinRangesLookup.comp")
            .Bind(keys, m_table)
            .Set("nElementsPerBin", capacity / binsInTier)
            .Set("nBinsInTier", binsInTier)
            .Set("binTier", tier)
            .Set("nBinsPerDim", bins)
            .Dispatch(binsInTier);
    }

    sorted.SetCapacity(BytesOf<glm::vec4>(capacity));
    Kernels::SortUsingMappingPadded(points, sorted, sizeof(glm::vec4), m_mapping, capacity, MappingDirection::Gather,
                                    count, kInfinityBits);
    return capacity;
}
} // namespace Qrx
