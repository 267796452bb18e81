// The classes of a deviation d from the part: below the band offset ± tolerance, inside it, or above it. A deviation
// on the band's edge is inside. The peeling kernel and the Lucidra view share this rule.

const uint kBelowBand = 0u;
const uint kInsideBand = 1u;
const uint kAboveBand = 2u;

uint CompareClassOf(float deviation, float offset, float tolerance)
{
    if (deviation < offset - tolerance)
        return kBelowBand;
    return deviation > offset + tolerance ? kAboveBand : kInsideBand;
}
