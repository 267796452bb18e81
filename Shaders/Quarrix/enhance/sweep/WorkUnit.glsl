// A work group takes one unit of a batch: up to 128 candidate points of one sweep.

#define ELEMENTS_BINDING 1
#include "Projection.glsl"
#include "Sweep.glsl"

struct SlotResult
{
    int clearance;
    uint normal;
};

layout(std430, binding = 0) readonly buffer PointsBuffer { vec4 points[]; };
layout(std430, binding = 2) readonly buffer WorkPrefixBuffer { uint workPrefix[]; };
layout(std430, binding = 3) readonly buffer CandidatesBuffer { uint candidates[]; };
layout(std430, binding = 4) buffer DistancesBuffer { int distances[]; };
layout(std430, binding = 5) readonly buffer CountsBuffer { uint counts[]; };
layout(std430, binding = 6) buffer ProjectionsBuffer { Projection projections[]; };
layout(std430, binding = 7) buffer ResultsBuffer { SlotResult results[]; };

uniform uint firstSweepIndexAbsolute;
uniform uint firstSweepIndexRelative;
uniform uint numSweepsInBatch;
uniform uint lastPrefixOfPreviousBatch;
uniform uint nUnitsInBatch;
uniform float maxError;

// The sweep of each unit of the batch, relative to the link; see MapUnitsToSweeps.comp.
layout(std430, binding = 9) readonly buffer UnitSweepsBuffer { uint unitSweeps[]; };

const uint kSlotsPerUnit = 128u;

struct WorkUnit
{
    uint element;
    uint firstSlot;
    uint endSlot; // Equal to the first in a surplus group.
};

// The unit of the batch with the given index.
WorkUnit WorkUnitAt(uint index)
{
    uint firstSlot = index * kSlotsPerUnit;
    if (index >= nUnitsInBatch)
        return WorkUnit(firstSweepIndexAbsolute + numSweepsInBatch - 1u, firstSlot, firstSlot);

    uint sweep = unitSweeps[index];
    uint unit = lastPrefixOfPreviousBatch + index;
    uint unitsBefore = sweep == firstSweepIndexRelative ? lastPrefixOfPreviousBatch : workPrefix[sweep - 1u];
    uint slots = min(counts[sweep] - min(counts[sweep], (unit - unitsBefore) * kSlotsPerUnit), kSlotsPerUnit);
    return WorkUnit(firstSweepIndexAbsolute + sweep - firstSweepIndexRelative, firstSlot, firstSlot + slots);
}

WorkUnit FindWorkUnit()
{
    return WorkUnitAt(GroupIndex());
}

// Surfaces closer together than this, in distance words, coincide: it is a little more than the solvers' error.
int TieTolerance()
{
    return EncodeClearance(maxError / 2048.0);
}
