#version 430
// One layer of peeling: a pixel whose surface lies in a shown class is done and keeps that depth; one in a hidden class
// looks behind it in the next layer. The next layer's depth is 1 everywhere else, which leaves nothing to draw there.

layout(local_size_x = 256) in;

#include "Kernel.glsl"
#include "CompareBand.glsl"

layout(std430, binding = 0) readonly buffer LayerDepthBuffer { float layerDepth[]; };
layout(std430, binding = 1) readonly buffer PixelListBuffer { uint pixelList[]; };
layout(std430, binding = 2) readonly buffer CompareValuesBuffer { float compareValues[]; };
layout(std430, binding = 3) writeonly buffer NextLayerBuffer { float nextPreviousLayer[]; };
layout(std430, binding = 4) buffer AcceptedDepthBuffer { float acceptedDepth[]; };

uniform uint indexCount;
uniform uint compareRange;
uniform uint compareLess;
uniform uint compareGreater;
uniform float compareTolerance;
uniform float compareOffset;

void main()
{
    uint i = InvocationIndex();
    if (i >= indexCount)
        return;
    uint pixel = pixelList[i];
    if (acceptedDepth[pixel] < 1.0)
        return;
    uint band = CompareClassOf(compareValues[pixel], compareOffset, compareTolerance);
    bool shown = band == kBelowBand ? compareLess != 0u : band == kAboveBand ? compareGreater != 0u : compareRange != 0u;
    if (shown)
        acceptedDepth[pixel] = layerDepth[pixel];
    else
        nextPreviousLayer[pixel] = layerDepth[pixel];
}
