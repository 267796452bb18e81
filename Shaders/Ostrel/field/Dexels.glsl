// A dexel value is a position along its grid line in 256ths of a cell. C++ twin: DexelSegments.

uint DexelValue(uint ownerPoint, uint crossingStep)
{
    return 256u * ownerPoint + 2u * crossingStep + 1u;
}

float DexelPosition(uint value)
{
    return float(value) / 256.0;
}
