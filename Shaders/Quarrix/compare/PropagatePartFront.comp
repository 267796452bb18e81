#version 430
// One pass of the wave front: each of its cells offers its triangle to its six neighbours, and those that take it,
// being nearer to it than to their own, make the next front. The front is a ring of running entry numbers.
//
// A pass runs twice. The reading run notes the triangle of every cell of the front before any offer is made, and the
// offering run offers those: a cell of the front may take a nearer triangle during the pass, and were it to offer
// what it holds at the moment, the field would depend on the order in which the invocations run. So each pass gives
// every cell the nearest of its own and its neighbours' triangles as they were when the pass began, ties going to the
// lower index (IsNearer), and the cells that change make the next front, whatever the order.

layout(local_size_x = 256) in;

#include "Kernel.glsl"
#include "MeshTriangle.glsl"
#include "PartField.glsl"

layout(std430, binding = 0) buffer CellsBuffer { uint cells[]; };
layout(std430, binding = 1) buffer FrontBuffer { uint front[]; };
layout(std430, binding = 5) buffer QueuedBuffer { uint queued[]; }; // One bit a cell, for this pass.
layout(std430, binding = 6) buffer FrontEndBuffer { uint frontEnd; };
layout(std430, binding = 7) buffer OfferedBuffer { uint offered[]; }; // By entry of the pass.

uniform uint FrontBegin;
uniform uint FrontEnd;
uniform bool reading;

// Every failed swap means that another invocation put a triangle there; this many in a row do not happen.
const uint kMostSwaps = 64u;

bool Offer(uint index, vec3 point, uint triangle, float squaredDistance)
{
    uint seen = cells[index];
    for (uint swap = 0u; swap < kMostSwaps; ++swap)
    {
        if (seen == triangle ||
            (seen != kUnreached &&
             !IsNearer(squaredDistance, triangle, SquaredDistanceToTriangle(point, FieldTriangle(seen)), seen)))
            return false;
        uint before = atomicCompSwap(cells[index], seen, triangle);
        if (before == seen)
            return true;
        seen = before;
    }
    return false;
}

void Queue(uint index)
{
    uint bit = 1u << (index & 31u);
    if ((atomicOr(queued[index >> 5], bit) & bit) == 0u)
        front[atomicAdd(frontEnd, 1u) % CellCount()] = index;
}

void main()
{
    uint entry = InvocationIndex();
    if (entry >= FrontEnd - FrontBegin)
        return;
    uint source = front[(FrontBegin + entry) % CellCount()];
    if (reading)
    {
        offered[entry] = cells[source];
        return;
    }
    uint triangle = offered[entry];
    mat3 corners = FieldTriangle(triangle);
    uvec3 at = CellAt(source);

    for (uint side = 0u; side < 6u; ++side)
    {
        uint axis = side / 2u;
        bool up = side % 2u == 0u;
        if (up ? at[axis] + 1u >= Resolution[axis] : at[axis] == 0u)
            continue;
        uvec3 cell = at;
        cell[axis] = up ? at[axis] + 1u : at[axis] - 1u;
        uint index = CellIndex(cell);
        if (cells[index] != triangle &&
            Offer(index, vec3(cell), triangle, SquaredDistanceToTriangle(vec3(cell), corners)))
            Queue(index);
    }
}
