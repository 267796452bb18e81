// The welded triangles of the cube records (weldCubeTriangles.comp), each lit by its own face normal.
#include "Camera.glsl"
#include "StockShading.glsl"

in vec3 world;
in vec3 colour;
flat in vec3 faceNormal; // in grid coordinates

layout(location = 0) out vec4 fragmentColour;

vec4 ShadeCubeMesh()
{
    return ShadeStock(CutColour(colour), normalize(NormalToWorld(faceNormal)), world);
}
