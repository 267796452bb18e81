#version 430
// Creates a stock from the lists that getDexelSegments.comp makes. They come from the host, so no offset is trusted.

layout(local_size_x = 128) in;

layout(std430, binding = 0) readonly buffer Offsets { uint offsets[]; };
layout(std430, binding = 1) readonly buffer Segments { uint segments[]; };
layout(std430, binding = 2) buffer Points { uint points[]; };
layout(std430, binding = 3) buffer Occupancy { uint occupancy[]; };

#include "CreateStock.glsl"
#include "Dexels.glsl"

void CarveAir(GridLine line, uint lineIndex)
{
    const bool listed = lineIndex + 1u < uint(offsets.length());
    const uint end = listed ? min(offsets[lineIndex + 1u], uint(segments.length())) : 0u;
    uint next = listed ? min(offsets[lineIndex], end) : 0u;

    float airBegins = -kFar;
    for (; next + 1u < end; next += 2u)
    {
        RemoveAir(line, Span(airBegins, DexelPosition(segments[next])));
        airBegins = DexelPosition(segments[next + 1u]);
    }
    RemoveAir(line, Span(airBegins, kFar));
}
