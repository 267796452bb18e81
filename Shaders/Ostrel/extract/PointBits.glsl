// One inside bit for each grid point, in columns along z that are padded to whole words.
// The includer declares `uint pointBits[]`.

#include "StockField.glsl"

uniform uvec3 NoOfPoints;

uint WordsPerColumn()
{
    return (NoOfPoints.z + 31u) >> 5;
}

/// 0 above the column.
uint ColumnWord(uvec2 column, uint word)
{
    return word < WordsPerColumn() ? pointBits[(column.x * NoOfPoints.y + column.y) * WordsPerColumn() + word] : 0u;
}

bool IsInside(uvec3 point)
{
    return ((ColumnWord(point.xy, point.z >> 5) >> (point.z & 31u)) & 1u) != 0u;
}

/// The corners of 32 cells of one column: bit i of the k-th word is corner k, or k + 4, of cell 32 * word + i.
struct CornerWords
{
    uvec4 lower;
    uvec4 upper;
};

uvec4 WordsAround(uvec2 column, uint word)
{
    return uvec4(ColumnWord(column, word), ColumnWord(column + uvec2(1, 0), word),
                 ColumnWord(column + uvec2(1, 1), word), ColumnWord(column + uvec2(0, 1), word));
}

CornerWords ReadCorners(uvec2 column, uint word)
{
    const uvec4 lower = WordsAround(column, word);
    return CornerWords(lower, lower >> 1 | WordsAround(column, word + 1u) << 31);
}

/// The cells whose corners are neither all inside nor all outside.
uint SurfaceCells(CornerWords corners)
{
    const uvec4 some = corners.lower | corners.upper;
    const uvec4 both = corners.lower & corners.upper;
    return (some.x | some.y | some.z | some.w) & ~(both.x & both.y & both.z & both.w);
}
