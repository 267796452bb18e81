// Replaces a triangle by its pieces: the first takes its place, and the others go behind the old triangles.
// The including kernel defines EDGE_IDS_BINDING and ADDED_PREFIX_BINDING.

#include "EdgeKey.glsl"

layout(std430, binding = 0) buffer IndicesBuffer { uint indices[]; };
layout(std430, binding = EDGE_IDS_BINDING) readonly buffer EdgeIdsBuffer { uint edgeIds[]; };
layout(std430, binding = ADDED_PREFIX_BINDING) readonly buffer AddedPrefixBuffer { uint addedPrefix[]; };

uniform uint nTriangles;
uniform uint nVertices;

uvec3 corners;
uvec3 splits; // The new vertex on the side that starts at each corner, or kNoEdge.
uint nextPiece;
uint nextAdded;

// Returns how many triangles this one adds.
uint BeginRemake(uint triangle)
{
    for (uint k = 0u; k < 3u; ++k)
    {
        uint id = edgeIds[3u * triangle + k];
        corners[k] = indices[3u * triangle + k];
        splits[k] = id == kNoEdge ? kNoEdge : nVertices + id;
    }
    uint addedBefore = triangle == 0u ? 0u : addedPrefix[triangle - 1u];
    nextPiece = triangle;
    nextAdded = nTriangles + addedBefore;
    return addedPrefix[triangle] - addedBefore;
}

void Emit(uint a, uint b, uint c)
{
    indices[3u * nextPiece] = a;
    indices[3u * nextPiece + 1u] = b;
    indices[3u * nextPiece + 2u] = c;
    nextPiece = nextAdded++;
}
