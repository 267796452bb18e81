/*
 * Gives equal edges the same id by way of a hash table on the GPU. Invalid records are squeezed
 * out first; the valid ones meet in the table, which yields a record index for each, and sorting
 * and counting those indices gives the number of distinct edges. A last mapping carries the ids
 * back to the places of the original records.
 */
#include "Quarrix/Source/compute/EdgeIds.h"

#include "Quarrix/Source/compute/ComputeKernel.h"
#include "Quarrix/Source/compute/Kernels.h"
#include "Quarrix/Source/compute/PrefixSum.h"
#include "Quarrix/Source/compute/SortAndCountUnique.h"
#include "Quarrix/Source/compute/Utils.h"

namespace Qrx
{
uint32_t CompactValidEdges(const SSBO& edges, SSBO& validEdges, SSBO& validIndices)
{
    constexpr uint32_t kRecordsPerGroup = 256;
    const uint32_t records = edges.Count<glm::uvec2>();
    // One count serves a group of 256 records, so 600 records need 3.
    SSBO counts(BytesOf(Utils::DivideRoundingUp(records, kRecordsPerGroup)));
    ComputeKernel("ValidEdge.comp").Bind(edges, counts).Set("bufferLen", records).Dispatch(records);

    const uint32_t total = PrefixSum::RunAndTotal(counts);
    validEdges.SetCapacity(BytesOf<glm::uvec2>(total));
    validIndices.SetCapacity(BytesOf(total));
    ComputeKernel("FilterValidEdges.comp")
        .Bind(edges, counts, validEdges, validIndices)
        .Set("bufferLen", records)
        .Dispatch(records);
    return total;
}

uint32_t ComputeEdgeIds(SSBO& edges, SSBO& ids)
{
    const uint32_t records = edges.Count<glm::uvec2>();
    SSBO validEdges;
    SSBO validIndices;
    const uint32_t valid = CompactValidEdges(edges, validEdges, validIndices);

    // Two slots for every record keep the table at most half full.
    SSBO& table = edges;
    // This overwrites the records, so the valid ones must have been copied out before; 100 records
    // leave 200 slots.
    table.Clear(kEmptyEdgeSlot);
    SSBO validIds(BytesOf(valid));
    const ComputeKernel kernel("EdgeIds.comp");
    kernel.Bind(validEdges, validIds, table).Set("nElements", valid).Set("hashtableSize", table.Count());
    for (const bool firstPhase : {true, false})
        kernel.Set("firstPhase", firstPhase).Dispatch(valid);
    // Each id is the index of a record.
    const uint32_t distinct = SortAndCountUnique(validIds, valid == 0 ? 0 : valid - 1);

    // The fill gives invalid records their id, since the mapping below writes only at the indices
    // of valid ones.
    ids.SetCapacity(BytesOf(records), kNoEdge);
    Kernels::MapElements(validIds, ids, validIndices, valid);
    return distinct;
}
} // namespace Qrx
