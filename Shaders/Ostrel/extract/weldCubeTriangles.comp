#version 430
// Writes the marching-cubes triangles of the cube records as one indexed mesh, welded where cubes share a grid edge.
// Every record owns the crossings of the three edges at its corner 0, one vertex slot for each axis; a triangle names
// the slot of the record that owns its edge. Since the outermost layer of grid points is empty, every edge that the
// surface crosses has its owner among the records, and the records stand in the order of their cells. Triangles and
// vertex slots follow the records in the mesh's order, which cubeTriangleCounts.comp gives.
//
// The corners and normals are those that the cells give one by one: a corner is the same sum of the cell and the
// crossing for every cell around its edge, since both are whole numbers of cells or a crossing along the one axis.

layout(local_size_x = 128) in;

#include "CubeRecord.glsl"

#include "CubeMeshVertex.glsl"

layout(std430, binding = 0) readonly buffer Cubes { CubeRecord cubes[]; };
layout(std430, binding = 1) readonly buffer TriangleTable { uint triangleTable[]; };
layout(std430, binding = 2) readonly buffer Places { uint places[]; }; // of each record in the mesh's order
layout(std430, binding = 3) readonly buffer TrianglesUpTo { uint trianglesUpTo[]; }; // inclusive, in the mesh's order
layout(std430, binding = 4) writeonly buffer Vertices { CubeMeshVertex vertices[]; };
layout(std430, binding = 5) writeonly buffer Indices { uint indices[]; };
// In grid coordinates, three floats for each vertex; only those of the triangles' own vertices are written.
layout(std430, binding = 6) writeonly buffer FaceNormals { float faceNormals[]; };

#include "Invocation.glsl"
#include "TriangleTable.glsl"

uniform uvec3 CellCounts;
uniform uint CubeCount;

const uint kSlotsPerCube = 3u;
// The edges that run from corner 0 along x, y and z: the vertex slots of a record, by axis.
const uint kOwnEdge[3] = uint[](0u, 3u, 8u);
const uint kNoRecord = 0xFFFFFFFFu;

/// The record of `cell`, which lies after the record `first`: first a bound in steps that double, which the owners in
/// the same column reach at once, then halving.
uint FindRecord(uint first, uint cell)
{
    uint below = first; // cubes[below].cell < cell
    uint above = first + 1u;
    for (uint step = 1u; above < CubeCount && cubes[above].cell < cell; above = min(first + step, CubeCount))
    {
        below = above;
        step *= 2u;
    }
    above = min(above, CubeCount);
    while (above - below > 1u)
    {
        const uint middle = below + (above - below) / 2u;
        if (cubes[middle].cell < cell)
            below = middle;
        else
            above = middle;
    }
    return above < CubeCount && cubes[above].cell == cell ? above : kNoRecord;
}

/// The vertex of the crossing on `edge` of the record `index`; its own first slot should there be no owner.
uint VertexOf(uint index, uint place, CubeRecord cube, uint edge)
{
    const uvec3 offset = kCornerOffset[kEdgeOwner[edge]];
    if (offset == uvec3(0u))
        return kSlotsPerCube * place + kEdgeAxis[edge];

    const uint owner = FindRecord(index, cube.cell + (offset.x * CellCounts.y + offset.y) * CellCounts.z + offset.z);
    return owner == kNoRecord ? kSlotsPerCube * place : kSlotsPerCube * places[owner] + kEdgeAxis[edge];
}

void main()
{
    const uint index = InvocationIndex();
    if (index >= CubeCount)
        return;

    const CubeRecord cube = cubes[index];
    const uint place = places[index];
    const vec3 origin = vec3(CubeCell(cube, CellCounts));
    for (uint axis = 0u; axis < 3u; ++axis)
    {
        const vec3 corner = origin + EdgeCrossing(cube, kOwnEdge[axis]);
        vertices[kSlotsPerCube * place + axis] =
            CubeMeshVertex(corner.x, corner.y, corner.z, EdgeColor(cube, kOwnEdge[axis]));
    }

    const uint cubeCase = CubeCase(cube);
    uint triangle = place > 0u ? trianglesUpTo[place - 1u] : 0u;
    for (uint first = 0u; first < 3u * kMostTrianglesPerCube && TableEntry(cubeCase, first) != kEndOfTriangles;
         first += 3u, ++triangle)
    {
        const uvec3 edges =
            uvec3(TableEntry(cubeCase, first), TableEntry(cubeCase, first + 1u), TableEntry(cubeCase, first + 2u));
        const vec3 a = EdgeCrossing(cube, edges.x);
        const vec3 normal = normalize(cross(EdgeCrossing(cube, edges.y) - a, EdgeCrossing(cube, edges.z) - a));
        // Beside the triangle's own vertex, which cubeLastCorners.comp makes its last corner.
        const uint ownVertex = kSlotsPerCube * CubeCount + triangle;
        for (uint axis = 0u; axis < 3u; ++axis)
            faceNormals[3u * ownVertex + axis] = normal[axis];
        for (uint k = 0u; k < 3u; ++k)
            indices[3u * triangle + k] = VertexOf(index, place, cube, edges[k]);
    }
}
