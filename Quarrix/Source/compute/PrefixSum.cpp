/*
 * Computes inclusive prefix sums on the GPU by recursion: groups are scanned on their own, their
 * totals are scanned in the same buffer with a wider stride, and the results are then added to the
 * groups that follow.
 */
#include "Quarrix/Source/compute/PrefixSum.h"

#include "Quarrix/Source/compute/ComputeKernel.h"
#include "Quarrix/Source/compute/Kernels.h"
#include "Quarrix/Source/compute/Utils.h"

namespace Qrx::PrefixSum
{
namespace
{
constexpr uint32_t kGroupElements = 512;

/// Scans every `stride`-th element in groups, then the groups' totals where they lie, then spreads those back.
void ScanRecursive(const SSBO& input, SSBO& output, uint32_t groups, uint32_t stride, uint32_t count)
{
    // Offset `stride - 1` hits the last element of each lower group, where its total lies: at
    // stride 512 the scan takes words 511, 1,023 and so on.
    ComputeKernel("PrefixSumInGroups.comp")
        .Bind(input, output)
        .Set("nElements", count)
        .Set("Stride", stride)
        .Set("Offset", stride - 1)
        .DispatchGroups(groups);
    if (groups < 2)
        return;

    // For 300,000 words the levels have 586, 2 and 1 groups.
    ScanRecursive(output, output, Utils::DivideRoundingUp(groups, kGroupElements), stride * kGroupElements, count);
    ComputeKernel("PropagatePrefixGroupSumsToConsequentGroup.comp")
        .Bind(output)
        .Set("nElements", count)
        .Set("stride", stride)
        .DispatchGroups(groups);
}
} // namespace

void Run(const SSBO& input, SSBO& output, std::optional<uint32_t> count)
{
    const uint32_t words = count.value_or(input.Count());
    ScanRecursive(input, output, Utils::DivideRoundingUp(words, kGroupElements), 1, words);
}

uint32_t RunAndTotal(SSBO& counts)
{
    Run(counts, counts);
    return counts.GetLastElement();
}

void RunPopCount(const SSBO& bits, SSBO& output)
{
    Kernels::PopCount(bits, output);
    Run(output, output);
}
} // namespace Qrx::PrefixSum
