// The surface a point lies on: its packed normal and its toolpath element. C++ twin: QRX_API::StockModel::VertexData.

#include "PackedNormal.glsl"
#include "Vectors.glsl"

// Elements with the top bit set stand for material that no tool has touched. On a mesh stock their other bits may name
// the triangle.
const uint kUntouched = 0xFFFFFFFFu;
const uint kUntouchedBit = 0x80000000u;

bool IsUntouched(uint element)
{
    return element >= kUntouchedBit;
}

uint PackNormalRounded(vec3 normal)
{
    return PackNormal(normal + 0.5 / 511.5);
}

// Points out of the material; zero for a point that is near no surface.
vec3 RecordNormal(uvec2 record)
{
    vec3 normal = UnpackNormal(record.x);
    return dot(normal, normal) > 0.25 ? normalize(normal) : vec3(0.0);
}
