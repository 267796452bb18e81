// A work group finds the sorted points of a Qrx::NestedBinLookup that lie in the cells a box overlaps. The cells of a
// column are consecutive, so they come as one range of points for each column.
// The including kernel defines BIN_TABLE_BINDING and MayTouchColumn.

#include "NestedBinTable.glsl"

layout(std430, binding = BIN_TABLE_BINDING) readonly buffer BinStartsBuffer { float binStarts[]; };

uniform uint nElementsPerBin;
uniform uint nBinsPerDim;

const uint kMaxColumns = 32u * 32u;

shared uvec2 pointRanges[kMaxColumns]; // First point and number of points, in no particular order.
shared uint pointRangeCount;
shared uint pointsInRanges;

// False lets the query pass over a column; the box is the part of it that lies within the query's.
bool MayTouchColumn(vec3 boxMin, vec3 boxMax);

// The first and one past the last of a bin's children that reach into an interval.
uvec2 OverlappedChildren(uint tier, uint parent, float low, float high)
{
    uint entry = FirstEntryOfTier(tier, nBinsPerDim) + parent * nBinsPerDim;
    uvec2 bins = uvec2(0u);
    for (uint stride = nBinsPerDim / 2u; stride > 0u; stride /= 2u)
    {
        bins.x += binStarts[entry + bins.x + stride] < low ? stride : 0u;
        bins.y += binStarts[entry + bins.y + stride] <= high ? stride : 0u;
    }
    return uvec2(bins.x, binStarts[entry] <= high ? bins.y + 1u : 0u);
}

// The part of an interval that a bin covers; reversed when there is none.
vec2 ClipToBin(uint tier, uint bin, float low, float high)
{
    uint entry = FirstEntryOfTier(tier, nBinsPerDim) + bin;
    bool isLastChild = (bin + 1u & nBinsPerDim - 1u) == 0u;
    return vec2(max(low, binStarts[entry]), isLastChild ? high : min(high, binStarts[entry + 1u]));
}

void AddColumn(uint slab, uint column, vec3 boxMin, vec3 boxMax)
{
    vec2 x = ClipToBin(0u, slab, boxMin.x, boxMax.x);
    vec2 y = ClipToBin(1u, column, boxMin.y, boxMax.y);
    if (y[0] > y[1] || !MayTouchColumn(vec3(x[0], y[0], boxMin.z), vec3(x[1], y[1], boxMax.z)))
        return;

    uvec2 cells = OverlappedChildren(2u, column, boxMin.z, boxMax.z);
    if (cells.x >= cells.y)
        return;
    uvec2 range = uvec2(column * nBinsPerDim + cells.x, cells.y - cells.x) * nElementsPerBin;
    pointRanges[atomicAdd(pointRangeCount, 1u)] = range;
    atomicAdd(pointsInRanges, range.y);
}

// Fills the shared ranges, with none unless `wanted`. Groups that differ in z share the slabs between them. Of each
// slab, only the columns that reach into the box's y are tried, found by one search of their starts: a box overlaps a
// few of them.
// The whole group must call this, with the same arguments.
void FindPointRanges(bool wanted, vec3 boxMin, vec3 boxMax)
{
    if (gl_LocalInvocationID.x == 0u)
        pointRangeCount = pointsInRanges = 0u;
    barrier();

    uvec2 slabs = wanted ? OverlappedChildren(0u, 0u, boxMin.x, boxMax.x) : uvec2(0u);
    for (uint slab = slabs.x + gl_WorkGroupID.z; slab < slabs.y; slab += gl_NumWorkGroups.z)
    {
        uvec2 columns = OverlappedChildren(1u, slab, boxMin.y, boxMax.y);
        for (uint column = columns.x + gl_LocalInvocationID.x; column < columns.y; column += gl_WorkGroupSize.x)
            AddColumn(slab, slab * nBinsPerDim + column, boxMin, boxMax);
    }
    barrier();
}
