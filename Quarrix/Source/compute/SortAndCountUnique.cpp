/*
 * Ranks values by sorting them along with their original positions, counting the changes between
 * neighbours and writing the ranks back.
 */
#include "Quarrix/Source/compute/SortAndCountUnique.h"

#include "Quarrix/Source/compute/ComputeKernel.h"
#include "Quarrix/Source/compute/GpuSorter.h"
#include "Quarrix/Source/compute/Kernels.h"
#include "Quarrix/Source/compute/PrefixSum.h"

namespace Qrx
{
uint32_t SortAndCountUnique(SSBO& values, uint32_t largestValue)
{
    const uint32_t count = values.Count();
    SSBO origins;
    Kernels::MakeCountingBuffer(origins, count);
    GpuSorter::SortUint(values, origins, count, largestValue);

    SSBO marks(BytesOf(count));
    ComputeKernel("UniqueMarkChanges.comp").Bind(values, marks).Set("nElements", count).Dispatch(count);
    // For {7, 3, 7} the sorted values 3, 7, 7 give the sums 1, 2, 2: two distinct values, ranked
    // {1, 0, 1}.
    PrefixSum::Run(marks, marks);
    ComputeKernel("UniqueApplyMapping.comp").Bind(marks, origins, values).Set("nElements", count).Dispatch(count);
    return marks.GetLastElement();
}
} // namespace Qrx
