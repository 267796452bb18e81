// The record of one surface cell of the stock grid. C++ twin: Ostrel/stock/field/CubeRecord.h.

struct CubeRecord
{
    uint edges[3]; // One byte for each of the twelve edges, at kEdgeByte.
    uint corners;  // Four bits a corner: inside, then a colour index.
    uint cell;     // (x * cells.y + y) * cells.z + z
};

const uvec3 kCornerOffset[8] = uvec3[](uvec3(0, 0, 0), uvec3(1, 0, 0), uvec3(1, 1, 0), uvec3(0, 1, 0),
                                       uvec3(0, 0, 1), uvec3(1, 0, 1), uvec3(1, 1, 1), uvec3(0, 1, 1));

// An edge runs from its owner corner in the positive direction of its axis.
const uint kEdgeOwner[12] = uint[](0u, 1u, 3u, 0u, 4u, 5u, 7u, 4u, 0u, 1u, 2u, 3u);
const uint kEdgeFarEnd[12] = uint[](1u, 2u, 2u, 3u, 5u, 6u, 6u, 7u, 4u, 5u, 6u, 7u);
const uint kEdgeAxis[12] = uint[](0u, 1u, 0u, 1u, 0u, 1u, 0u, 1u, 2u, 2u, 2u, 2u);
const uint kEdgeByte[12] = uint[](0u, 3u, 6u, 1u, 8u, 10u, 11u, 9u, 2u, 4u, 5u, 7u);

bool IsCornerInside(CubeRecord cube, uint corner)
{
    return ((cube.corners >> (4u * corner)) & 1u) != 0u;
}

/// The row of the triangle table: bit k is set when corner k is outside.
uint CubeCase(CubeRecord cube)
{
    uint bits = ~cube.corners & 0x11111111u;
    bits = (bits | bits >> 3) & 0x03030303u;
    bits = (bits | bits >> 6) & 0x000F000Fu;
    return (bits | bits >> 12) & 0xFFu;
}

uvec3 CubeCell(CubeRecord cube, uvec3 cells)
{
    return uvec3(cube.cell / (cells.y * cells.z), cube.cell / cells.z % cells.y, cube.cell % cells.z);
}

/// Where the surface crosses an edge, relative to corner 0, in cells.
vec3 EdgeCrossing(CubeRecord cube, uint edge)
{
    const uint slot = kEdgeByte[edge];
    const uint bits = (cube.edges[slot / 4u] >> (8u * (slot % 4u))) & 127u;
    const uint steps = IsCornerInside(cube, kEdgeOwner[edge]) ? bits : 127u - bits;
    const vec3 along = vec3(equal(uvec3(kEdgeAxis[edge]), uvec3(0, 1, 2)));
    return vec3(kCornerOffset[kEdgeOwner[edge]]) + along * ((float(steps) + 0.5) / 128.0);
}

/// The colour index of a crossing, which is that of the edge's inside corner.
uint EdgeColor(CubeRecord cube, uint edge)
{
    const uint corner = IsCornerInside(cube, kEdgeOwner[edge]) ? kEdgeOwner[edge] : kEdgeFarEnd[edge];
    return (cube.corners >> (4u * corner + 1u)) & 7u;
}

/// The same for every cube that shares the edge.
uint EdgeId(CubeRecord cube, uint edge, uvec3 cells)
{
    const uvec3 owner = kCornerOffset[kEdgeOwner[edge]];
    return 3u * (cube.cell + (owner.x * cells.y + owner.y) * cells.z + owner.z) + kEdgeAxis[edge];
}
