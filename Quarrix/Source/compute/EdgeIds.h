#pragma once

#include "Quarrix/Source/gl/SSBO.h"

// An edge record is two vertex indices, in either order. The GLSL twin is EdgeKey.glsl.
namespace Qrx
{
/// As the first index of a record, it makes the record invalid; it is also the id of such a record.
inline constexpr uint32_t kNoEdge = 0xFFFFFFFF;
/// A free slot in a hash table of edges.
inline constexpr uint32_t kEmptyEdgeSlot = 0xFFFFFFFE;

/// Packs the valid records in order, lists their indices and returns their number. The outputs are sized here.
uint32_t CompactValidEdges(const SSBO& edges, SSBO& validEdges, SSBO& validIndices);

/// Numbers the distinct valid edges in the order of their first records and returns how many there are. `ids` receives
/// a word for each record. `edges` is used up: its storage serves as the hash table.
uint32_t ComputeEdgeIds(SSBO& edges, SSBO& ids);
} // namespace Qrx
