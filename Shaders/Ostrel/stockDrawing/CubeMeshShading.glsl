// The welded triangles of the cube records (weldCubeTriangles.comp), each lit by its own face normal.
#include "Camera.glsl"
#include "StockShading.glsl"

// In grid coordinates, one for each triangle. A texture, since a renderer may fetch texels for a whole block of
// fragments at once where it would read a storage buffer for one fragment after the other.
uniform samplerBuffer FaceNormals;

in vec3 world;
in vec3 colour;

layout(location = 0) out vec4 fragmentColour;

vec4 ShadeCubeMesh()
{
    return ShadeStock(CutColour(colour), normalize(NormalToWorld(texelFetch(FaceNormals, gl_PrimitiveID).xyz)), world);
}
