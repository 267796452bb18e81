#include "Quarrix/Source/math/DenseIds.h"

#include <algorithm>
#include <numeric>

namespace Qrx
{

namespace
{

/// Writes an id for each key and returns the number of distinct keys.
template <class Key>
uint32_t NumberKeys(std::span<const Key> keys, std::vector<uint32_t>& ids)
{
    constexpr uint32_t kEmpty = UINT32_MAX;

    ids.resize(keys.size());
    std::vector<uint32_t> pending(keys.size());
    std::iota(pending.begin(), pending.end(), 0u);

    // An entry is the position of the first key that fell into it. That key is settled, so every level makes progress,
    // and no key that it turns away can equal one that was settled.
    std::vector<uint32_t> table;
    uint32_t count = 0;
    for (size_t level = 0; !pending.empty(); ++level)
    {
        table.assign(std::min((level + 1) * pending.size(), keys.size()) + level, kEmpty);
        size_t deferred = 0;
        for (const uint32_t position : pending)
        {
            uint32_t& entry = table[keys[position] % table.size()];
            if (entry == kEmpty)
            {
                entry = position;
                ids[position] = count++;
            }
            else if (keys[entry] == keys[position])
                ids[position] = ids[entry];
            else
                pending[deferred++] = position;
        }
        pending.resize(deferred);
    }
    return count;
}

} // namespace

uint32_t CompactVertexIds(std::span<uint32_t> ids)
{
    std::vector<uint32_t> dense;
    const uint32_t count = NumberKeys<uint32_t>(ids, dense);
    std::ranges::copy(dense, ids.begin());
    return count;
}

std::vector<uint32_t> AssignDenseIds(std::span<const uint64_t> keys)
{
    std::vector<uint32_t> ids;
    NumberKeys(keys, ids);
    return ids;
}

EdgeIds AssignEdgeIds(std::span<const uint32_t> indices)
{
    std::vector<uint64_t> keys(indices.size() - indices.size() % 3);
    for (size_t corner = 0; corner < keys.size(); ++corner)
    {
        const size_t before = corner % 3 == 0 ? corner + 2 : corner - 1;
        keys[corner] = UndirectedEdgeKey(indices[before], indices[corner]);
    }

    EdgeIds edges;
    edges.count = NumberKeys<uint64_t>(keys, edges.ids);
    return edges;
}

} // namespace Qrx
