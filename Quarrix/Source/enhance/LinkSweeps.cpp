#include "Quarrix/Source/enhance/LinkSweeps.h"

#include "Quarrix/Source/compute/ComputeKernel.h"
#include "Quarrix/Source/compute/Kernels.h"
#include "Quarrix/Source/compute/PrefixSum.h"

namespace Qrx
{
void CandidateWork::PrepareWorkDistribution()
{
    workPrefix.SetData(counts);
    Kernels::DivideAndRoundUp(workPrefix, workPrefix.Count(), kSlotsPerUnit);
    PrefixSum::Run(workPrefix, workPrefix);
}

void CandidateWork::ReserveUnits(uint32_t units)
{
    // Cleared, so that a slot names some point even if the counting and the listing kernel round differently.
    const size_t bytes = BytesOf(units) * kSlotsPerUnit;
    if (bytes > candidates.Capacity())
        candidates.SetCapacity(bytes, 0u);
}
} // namespace Qrx
