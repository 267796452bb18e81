#version 430
// Packs the flagged edges with their centres and records, and notes where each edge went.

layout(local_size_x = 256) in;

#include "Kernel.glsl"
#include "EdgeKey.glsl"

layout(std430, binding = 0) readonly buffer EdgesBuffer { uvec2 edges[]; };
layout(std430, binding = 1) readonly buffer CentersBuffer { vec4 centers[]; };
layout(std430, binding = 2) readonly buffer RecordsBuffer { uvec2 records[]; };
layout(std430, binding = 3) writeonly buffer KeptEdgesBuffer { uvec2 keptEdges[]; };
layout(std430, binding = 4) writeonly buffer KeptCentersBuffer { vec4 keptCenters[]; };
layout(std430, binding = 5) writeonly buffer KeptRecordsBuffer { uvec2 keptRecords[]; };
layout(std430, binding = 6) readonly buffer FlagPrefixBuffer { uint flagPrefix[]; };
layout(std430, binding = 7) writeonly buffer NewIndicesBuffer { uint newIndices[]; };

uniform uint nEdges;

void main()
{
    uint edge = InvocationIndex();
    if (edge >= nEdges)
        return;
    uint place = edge == 0u ? 0u : flagPrefix[edge - 1u];
    bool kept = flagPrefix[edge] != place;
    newIndices[edge] = kept ? place : kNoEdge;
    if (!kept)
        return;
    keptEdges[place] = edges[edge];
    keptCenters[place] = centers[edge];
    keptRecords[place] = records[edge];
}
