// A vertex of a closed mesh given to the engine; the C++ twin is QRX_API::StockModel::Vertex in a MeshView.

#include "PackedNormal.glsl"
#include "Vectors.glsl"

struct MeshVertex
{
    vec3 position;
    uint normal;
};
