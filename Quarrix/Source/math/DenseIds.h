#pragma once

#include <cstdint>
#include <span>
#include <vector>

/// Dense numbering: equal keys get equal ids, and the ids run from 0 without gaps.
///
/// The keys go through a direct-mapped table sized to the input, in one pass and without probing; those that collide
/// are handed to a next level with a sparser table.
namespace Qrx
{

/// Renumbers the ids in place and returns how many distinct ones there are.
uint32_t CompactVertexIds(std::span<uint32_t> ids);

/// One id for each key.
std::vector<uint32_t> AssignDenseIds(std::span<const uint64_t> keys);

struct EdgeIds
{
    std::vector<uint32_t> ids; ///< for each corner, the undirected edge that joins it to the corner before it
    uint32_t count = 0;        ///< distinct edges
};

/// Numbers the undirected edges of a list of whole triangles.
EdgeIds AssignEdgeIds(std::span<const uint32_t> indices);

/// The same key for (a, b) and (b, a), and a different one for every other edge.
constexpr uint64_t UndirectedEdgeKey(uint32_t a, uint32_t b)
{
    return a < b ? uint64_t{a} << 32 | b : uint64_t{b} << 32 | a;
}

} // namespace Qrx
