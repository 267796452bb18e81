// How a mesh becomes a field. Each grid line counts its crossings of the mesh, in and out, and so knows the winding
// number of its points. A point is inside when at least two of its three lines find that it is not 0. The vote heals
// small holes and stray triangles, and shells may overlap, nest or be inside out.
//
// Until ApplyInitialSigns.comp a point value is not the field's: byte `axis` holds kNoWinding plus the change of the
// winding number from the point before, and a bit of byte 3 says that the mesh lies on both sides along that axis.
// C++ twin: StockFieldFactory::CreateFromMesh.

#include "StockField.glsl"

const int kNoWinding = 128;

// After ApplyInitialSigns.comp, for triangleDists.comp; the field itself ignores it.
const uint kInsideFlag = 0x80000000u;

uint EnclosedFlag(uint axis)
{
    return 1u << (24u + axis);
}
