// The frame of the kernels that create a stock line by line: each line is filled, and then the air is cut out of it.
// The includer declares `uint points[]` and `uint occupancy[]`, and defines CarveAir.

#include "Carve.glsl"
#include "Invocation.glsl"

uniform uvec3 PointsSize;
uniform uvec3 BoolPointsSize;

void CarveAir(GridLine line, uint lineIndex);

void RemoveAir(GridLine line, Span air)
{
    Carve(line, air, true, kInitialColor);
}

void KeepOnly(GridLine line, Span material)
{
    RemoveAir(line, IsEmpty(material) ? kWholeLine : Span(-kFar, material.lo));
    RemoveAir(line, IsEmpty(material) ? kNoSpan : Span(material.hi, kFar));
}

void main()
{
    for (uint index = InvocationIndex(); index < FieldLineCount(PointsSize); index += InvocationCount())
    {
        const GridLine line = LineOfBox(PointBox(uvec3(0), PointsSize), index, PointsSize, BoolPointsSize);
        if (IsBorderLine(line, PointsSize))
            continue;
        for (int word = 0; 32 * word < int(line.pointCount); ++word)
            occupancy[line.firstWord + uint(word)] = BitsBetween(word, 1, int(line.pointCount) - 2);
        CarveAir(line, index);
    }
}
