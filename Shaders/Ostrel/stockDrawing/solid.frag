#version 430
// The finished stock mesh, in the colours of its cuts or by its deviation from the part.
#include "CuttingPlane.glsl"
#include "PackedNormal.glsl"
#include "StockShading.glsl"

// Set where the vertex normals belong to the triangle's own surface. C++ twin: StockMeshWorker.cpp.
const uint kSmoothTriangleBit = 1u << 30;

struct Triangle
{
    uint normal;
    uint colour;
};

layout(std430, binding = 2) readonly buffer Triangles
{
    Triangle triangles[];
};

uniform mat4 model;
uniform bool HasVertexNormals;

// The three classes lie below, inside and above StockOffset +- Tolerance, which are in the unit of `deviation`.
uniform bool UseStockCompareColors;
uniform ivec3 StockCompareVisibility;
uniform vec3 MinColor;
uniform vec3 GoodColor;
uniform vec3 MaxColor;
uniform float Tolerance;
uniform float StockOffset;

in vec3 world;
in vec3 vertexNormal;
in float deviation;

layout(location = 0) out vec4 fragmentColour;
layout(location = 1) out float fragmentDeviation;

void main()
{
    if (IsCutAway(world))
        discard;

    Triangle triangle = triangles[gl_PrimitiveID];
    vec3 colour = CutColour(UnpackColour(triangle.colour));
    if (UseStockCompareColors)
    {
        float beyondOffset = deviation - StockOffset;
        int side = beyondOffset < -Tolerance ? 0 : beyondOffset > Tolerance ? 2 : 1;
        if (StockCompareVisibility[side] == 0)
            discard;
        colour = side == 0 ? MinColor : side == 1 ? GoodColor : MaxColor;
    }

    bool isSmooth = HasVertexNormals && (triangle.normal & kSmoothTriangleBit) != 0u;
    vec3 normal = isSmooth ? vertexNormal : UnpackNormal(triangle.normal);
    fragmentColour = ShadeStock(colour, mat3(model) * normal, world);
    fragmentDeviation = deviation;
}
