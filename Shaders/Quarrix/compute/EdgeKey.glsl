// An edge is the pair of its vertex indices, in either order. C++ twin: Quarrix/Source/compute/EdgeIds.h.

const uint kNoEdge = 0xFFFFFFFFu;
const uvec2 kInvalidEdgeKey = uvec2(kNoEdge);
const uint kEmptySlot = 0xFFFFFFFEu;

bool IsValidEdge(uvec2 edge)
{
    return edge.x != kNoEdge;
}

uvec2 EdgeKey(uvec2 edge)
{
    return uvec2(min(edge.x, edge.y), max(edge.x, edge.y));
}

// Where the search for a key begins in an open-addressed table.
uint FirstSlot(uvec2 key, uint tableSize)
{
    uint hash = key.x * 0x9E3779B1u ^ key.y * 0x85EBCA77u;
    hash = (hash ^ hash >> 15) * 0x2C1B3C6Du;
    return (hash ^ hash >> 13) % tableSize;
}

uint NextSlot(uint slot, uint tableSize)
{
    return slot + 1u == tableSize ? 0u : slot + 1u;
}
