// The welded triangles of the cube records (weldCubeTriangles.comp), each lit by its own face normal.
#include "Camera.glsl"
#include "StockShading.glsl"

layout(std430, binding = 2) readonly buffer FaceNormals
{
    vec4 faceNormals[]; // in grid coordinates, one for each triangle
};

in vec3 world;
in vec3 colour;
flat in uint triangle;

layout(location = 0) out vec4 fragmentColour;

vec4 ShadeCubeMesh()
{
    return ShadeStock(CutColour(colour), normalize(NormalToWorld(faceNormals[triangle].xyz)), world);
}
