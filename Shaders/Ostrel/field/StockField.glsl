// The encoding of the stock field. C++ twins: FieldGrid, for the sizes, and StockFieldFactory.
//
// The field is three families of grid lines, along x, y and z, and each line is cut on its own.
//
// Occupancy: every line has one bit for each of its points, lowest bit first and padded to whole words. The lines
// along z come first, then those along y and x. A point is inside when all three of its lines say so; they differ
// only for a point that lies on the surface.
//
// Point values: byte 0, 1 and 2 describe the edge from the point, its owner, towards +x, +y and +z, in 128 steps:
//
//     128 + m    material from the owner up to step m       (255: all of the edge)
//     127 - m    the owner is gone, material from step m on
//
// Both forms fall as material goes, so a cut clears bits and takes the minimum of bytes. That makes cuts atomic,
// idempotent and independent of their order. A byte means something only where the edge's ends differ.
// Byte 3 holds the colour index of the last cut that moved one of the three edges.

const uint kFullPoint = 0x00FFFFFFu;
const uint kColorShift = 24u;
const uint kColorMask = 7u << kColorShift;

const uint kInitialColor = 0u;
const uint kHighlightColor = 1u;
const uint kPlainCutColor = 2u;

uint EdgeStep(float fraction)
{
    return uint(clamp(fraction * 128.0, 0.0, 127.0));
}

/// The byte of an edge whose material ends at `fraction` of its length.
uint MaterialUpTo(float fraction)
{
    return 128u + EdgeStep(fraction);
}

/// The byte of an edge whose material begins at `fraction` of its length.
uint MaterialFrom(float fraction)
{
    return 127u - EdgeStep(fraction);
}

uint EdgeByte(uint pointValue, uint axis)
{
    return (pointValue >> (8u * axis)) & 255u;
}

/// The byte of an edge whose ends differ. When only another line has taken the owner, the surface is at the owner.
uint SurfaceByte(uint pointValue, uint axis, bool ownerInside)
{
    const uint edge = EdgeByte(pointValue, axis);
    return ownerInside ? edge | 128u : min(edge, 127u);
}

uint CrossingStep(uint surfaceByte)
{
    return surfaceByte >= 128u ? surfaceByte - 128u : 127u - surfaceByte;
}

uint PointColor(uint pointValue)
{
    return (pointValue & kColorMask) >> kColorShift;
}

uint PointIndex(uvec3 point, uvec3 counts)
{
    return (point.x * counts.y + point.y) * counts.z + point.z;
}

uvec3 PointAt(uint index, uvec3 counts)
{
    return uvec3(index / (counts.y * counts.z), index / counts.z % counts.y, index % counts.z);
}

uvec3 RoundedCounts(uvec3 counts)
{
    return (counts + 31u) & ~31u;
}

struct GridLine
{
    uint axis;
    uvec3 origin;     // Its first point.
    uint pointCount;
    uint firstPoint;  // Into the point values.
    uint pointStride;
    uint firstWord;   // Into the occupancy.
};

// The two axes across a line, the slower first, and the way back.
uvec2 Across(uvec3 v, uint axis)
{
    return uvec2(axis == 0u ? v.y : v.x, axis == 2u ? v.y : v.z);
}

vec2 Across(vec3 v, uint axis)
{
    return vec2(axis == 0u ? v.y : v.x, axis == 2u ? v.y : v.z);
}

uint Along(uvec3 v, uint axis)
{
    return axis == 0u ? v.x : axis == 1u ? v.y : v.z;
}

float Along(vec3 v, uint axis)
{
    return axis == 0u ? v.x : axis == 1u ? v.y : v.z;
}

vec3 AxisDirection(uint axis)
{
    return vec3(equal(uvec3(axis), uvec3(0, 1, 2)));
}

/// The number of lines along x, y and z in a box of points.
uvec3 LineCounts(uvec3 counts)
{
    return counts.yxx * counts.zzy;
}

/// The share of the families that are stored before that of `axis`.
uint SumBefore(uvec3 perFamily, uint axis)
{
    return (axis < 2u ? perFamily.z : 0u) + (axis < 1u ? perFamily.y : 0u);
}

GridLine MakeLine(uint axis, uvec2 across, uvec3 counts, uvec3 roundedCounts)
{
    const uvec3 wordsPerLine = roundedCounts >> 5;
    GridLine line;
    line.axis = axis;
    line.origin = axis == 0u ? uvec3(0, across) : axis == 1u ? uvec3(across.x, 0, across.y) : uvec3(across, 0);
    line.pointCount = Along(counts, axis);
    line.firstPoint = PointIndex(line.origin, counts);
    line.pointStride = Along(uvec3(counts.y * counts.z, counts.z, 1), axis);
    line.firstWord = SumBefore(wordsPerLine * LineCounts(counts), axis) +
                     (across.x * Across(counts, axis).y + across.y) * Along(wordsPerLine, axis);
    return line;
}

uvec3 PointOnLine(GridLine line, uint index)
{
    return line.origin + index * uvec3(AxisDirection(line.axis));
}

/// The quotient and remainder, for values below 2^31 and quotients below 2^22.
/// Neither GPUs nor vector units divide integers quickly.
uvec2 DivideSmall(uint value, uint divisor)
{
    const uint guess = uint(int(float(int(value)) / float(int(divisor))));
    const int rest = int(value - guess * divisor);
    const uint quotient = rest < 0 ? guess - 1u : rest >= int(divisor) ? guess + 1u : guess;
    return uvec2(quotient, value - quotient * divisor);
}

/// A block of grid points, which numbers its lines as the whole field does.
struct PointBox
{
    uvec3 first;
    uvec3 counts;
};

uint LineCount(PointBox box)
{
    const uvec3 lines = LineCounts(box.counts);
    return lines.x + lines.y + lines.z;
}

/// `index` must be below the box's line count.
GridLine LineOfBox(PointBox box, uint index, uvec3 counts, uvec3 roundedCounts)
{
    const uvec3 lines = LineCounts(box.counts);
    const uint axis = index < lines.z ? 2u : index < lines.z + lines.y ? 1u : 0u;
    const uvec2 offset = DivideSmall(index - SumBefore(lines, axis), Across(box.counts, axis).y);
    return MakeLine(axis, Across(box.first, axis) + offset, counts, roundedCounts);
}

GridLine LineOfField(uint index, uvec3 counts)
{
    return LineOfBox(PointBox(uvec3(0), counts), index, counts, RoundedCounts(counts));
}

uint FieldLineCount(uvec3 counts)
{
    return LineCount(PointBox(uvec3(0), counts));
}

/// The inverse of LineOfField.
uint FieldLineIndex(uint axis, uvec3 point, uvec3 counts)
{
    const uvec2 across = Across(point, axis);
    return SumBefore(LineCounts(counts), axis) + across.x * Across(counts, axis).y + across.y;
}

/// The outermost layer of points stays empty, so that the surface is closed where the grid ends.
bool IsBorderLine(GridLine line, uvec3 counts)
{
    const uvec2 across = Across(line.origin, line.axis);
    return any(equal(across, uvec2(0))) || any(equal(across + 1u, Across(counts, line.axis)));
}

/// The bits of word `word` of a line that belong to the points from `first` to `last`.
uint BitsBetween(int word, int first, int last)
{
    const int low = max(first - 32 * word, 0);
    const int high = min(last - 32 * word, 31);
    return low > high ? 0u : (0xFFFFFFFFu << low) & (0xFFFFFFFFu >> (31 - high));
}
