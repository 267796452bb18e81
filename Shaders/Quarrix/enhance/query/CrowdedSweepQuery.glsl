// Finds the point ranges of one crowded sweep a work group. They hold exactly the points that were counted for it.

#define BIN_TABLE_BINDING 1
#define BOXES_BINDING 2
#include "SweepQuery.glsl"

layout(std430, binding = 4) readonly buffer CrowdedSweepsBuffer { uint crowdedSweeps[]; };

uniform uint absoluteIndexOfFirstSweepindexInLink;
uniform uint startCrowdedSweepIndex;
uniform uint nCrowdedSweepsInBatch;

// The group's place in the list of crowded sweeps.
uint CrowdedIndex()
{
    return startCrowdedSweepIndex + min(GroupIndex(), nCrowdedSweepsInBatch - 1u);
}

// False for a surplus group.
bool FindRangesOfCrowdedSweep()
{
    bool wanted = GroupIndex() < nCrowdedSweepsInBatch;
    FindCellsOfSweep(wanted, absoluteIndexOfFirstSweepindexInLink + crowdedSweeps[CrowdedIndex()]);
    return wanted;
}
