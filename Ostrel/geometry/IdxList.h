#pragma once

#include "Ostrel/geometry/IndexedMesh.h"

#include <optional>

/// The `.idxlist` blob, little-endian and unpadded: u64 magic, u64 byte length of the positions, the positions as three
/// floats each, u64 byte length of the indices, the indices as u32.
namespace Ostrel
{

using ByteView = std::span<const uint8_t>;

std::vector<uint8_t> WriteIdxList(const IndexedMesh& mesh);

/// The stored mesh, less an incomplete last triangle. When the index block is missing or has the wrong length, the
/// positions are welded as a soup instead. Nothing when the bytes are no such blob or an index is out of range.
std::optional<IndexedMesh> ReadIdxList(ByteView bytes);

} // namespace Ostrel
