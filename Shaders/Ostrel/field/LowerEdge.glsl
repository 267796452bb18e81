// The one way in which an edge of the stock field changes. The includer declares `uint points[]`.

#include "StockField.glsl"

const uint kKeepColor = 8u;

/// Lowers the byte of an edge to `edge`, and gives its owner the colour when that moves the crossing. With `isNew`
/// the crossing is known to be a new one, even if the byte is what it was. `seen` is a value that the point had.
void LowerEdge(uint point, uint seen, uint axis, uint edge, uint color, bool isNew)
{
    const uint mask = (255u << (8u * axis)) | (color == kKeepColor ? 0u : kColorMask);
    const uint bits = ((edge << (8u * axis)) | (color << kColorShift)) & mask;

    uint expected;
    do
    {
        expected = seen;
        if (edge < EdgeByte(seen, axis) + uint(isNew))
            seen = atomicCompSwap(points[point], expected, (expected & ~mask) | bits);
    } while (seen != expected);
}
