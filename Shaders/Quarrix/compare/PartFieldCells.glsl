// The cells of a target part's distance field: for each, the index of the part's triangle nearest to the point that
// the cell samples, the point at its integer field coordinates. C++ twin: PartDistanceField.

const uint kUnreached = 0x7FFFFFFFu;

uniform uvec3 Resolution;

uint CellIndex(uvec3 cell)
{
    return (cell.z * Resolution.y + cell.y) * Resolution.x + cell.x;
}

uvec3 CellAt(uint index)
{
    return uvec3(index % Resolution.x, index / Resolution.x % Resolution.y, index / (Resolution.x * Resolution.y));
}

uint CellCount()
{
    return Resolution.x * Resolution.y * Resolution.z;
}
