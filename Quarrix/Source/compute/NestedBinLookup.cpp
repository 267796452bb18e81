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
constexpr uint32_t kInfinityBits = 0x7F800000;
constexpr uint32_t kPointWords = 4;

/// A query keeps the columns that its box reaches in a list of this many squared: kMaxColumns of NestedBinQuery.glsl.
constexpr uint32_t kMostBinsPerDim = 32;
constexpr uint32_t kLeastBinsPerDim = 4;
constexpr uint32_t kLeastPlacesPerBin = 4;

/// As fine as the places allow: a query tests every point of the columns that its box reaches.
uint32_t BinsPerDimFor(uint32_t capacity)
{
    uint32_t bins = kLeastBinsPerDim;
    while (bins < kMostBinsPerDim && 8 * bins * bins * bins * kLeastPlacesPerBin <= capacity)
        bins *= 2;
    return bins;
}

/// The bins of `length` places that hold points, and those behind them up to whole blocks of the sort.
uint32_t SegmentsToSort(uint32_t count, uint32_t length)
{
    const uint32_t perBlock = std::max(GpuSorter::kSortBlock / length, 1u);
    return Utils::RoundUpToMultiple(Utils::DivideRoundingUp(count, length), perBlock);
}
} // namespace

/// As little padding as the sort allows, so that the bins of a few points are as fine as those of many: padding lies
/// behind the points, in bins of its own that no query reaches.
uint32_t NestedBinLookup::CapacityFor(uint32_t count)
{
    return std::max(std::bit_ceil(count), GpuSorter::kSortBlock);
}

uint32_t NestedBinLookup::Build(const SSBO& points, SSBO& sorted, uint32_t count)
{
    using Kernels::MappingDirection;

    const uint32_t capacity = CapacityFor(count);
    const uint32_t bins = m_binsPerDim = BinsPerDimFor(capacity);
    m_elementsPerBin = capacity / (bins * bins * bins);
    m_table.SetCapacity(BytesOf(bins + bins * bins + bins * bins * bins));
    Kernels::MakeCountingBuffer(m_mapping, capacity);

    SSBO coordinates(BytesOf(capacity));
    SSBO keys(BytesOf(capacity));
    for (uint32_t tier = 0, parents = 1; tier < 3; ++tier, parents *= bins)
    {
        Kernels::CopyBufferAndWritePaddingValue(points, kPointWords * count, coordinates, capacity, kInfinityBits, tier,
                                                kPointWords);
        Kernels::SortUsingMapping(coordinates, keys, sizeof(float), m_mapping, capacity, MappingDirection::Gather);

        // Padding stays behind all points from tier to tier, so the bins that hold nothing else are in order already.
        const uint32_t length = capacity / parents;
        if (tier == 0)
            GpuSorter::SortFloatByIndex(keys, m_mapping, length); // The mapping still counts up.
        else
            GpuSorter::SortFloat(keys, m_mapping, length, SegmentsToSort(count, length));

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
