#version 430
// Records where each bin of one tier begins along the tier's axis.

layout(local_size_x = 128) in;

#include "Kernel.glsl"
#include "NestedBinTable.glsl"

layout(std430, binding = 0) readonly buffer SortedKeysBuffer { float sortedKeys[]; };
layout(std430, binding = 1) writeonly buffer BinStartsBuffer { float binStarts[]; };

uniform uint nElementsPerBin;
uniform uint nBinsInTier;
uniform uint binTier;
uniform uint nBinsPerDim;

void main()
{
    uint bin = InvocationIndex();
    if (bin >= nBinsInTier)
        return;
    binStarts[FirstEntryOfTier(binTier, nBinsPerDim) + bin] = sortedKeys[bin * nElementsPerBin];
}
