#version 430
// Expands a cube record into the triangles of its case, so that a cut shows without any work on the CPU.
#include "Camera.glsl"
#include "CubeRecord.glsl"

const int kMaxCorners = 15;
const uint kEndOfTriangles = 255u;

layout(points) in;
layout(triangle_strip, max_vertices = 15) out;

uniform uvec3 aCellCount;
uniform vec4 Colors[8];
uniform usampler2D triTable;

in Cube
{
    uvec3 edges;
    uint corners;
    uint cell;
}
cubes[];

out vec3 world;
flat out vec3 normal;
out vec3 colour;

uint TableEntry(uint cubeCase, int column)
{
    return texelFetch(triTable, ivec2(column, cubeCase), 0).r;
}

void main()
{
    uvec3 edgeWords = cubes[0].edges;
    CubeRecord cube = CubeRecord(uint[](edgeWords.x, edgeWords.y, edgeWords.z), cubes[0].corners, cubes[0].cell);
    uint cubeCase = CubeCase(cube);
    vec3 origin = vec3(CubeCell(cube, aCellCount));

    for (int first = 0; first < kMaxCorners && TableEntry(cubeCase, first) != kEndOfTriangles; first += 3)
    {
        uvec3 edges =
            uvec3(TableEntry(cubeCase, first), TableEntry(cubeCase, first + 1), TableEntry(cubeCase, first + 2));
        vec3 corners[3] = vec3[](EdgeCrossing(cube, edges.x), EdgeCrossing(cube, edges.y), EdgeCrossing(cube, edges.z));
        vec3 faceNormal = normalize(NormalToWorld(normalize(cross(corners[1] - corners[0], corners[2] - corners[0]))));

        for (int k = 0; k < 3; ++k)
        {
            world = ToWorld(origin + corners[k]);
            normal = faceNormal;
            colour = Colors[EdgeColor(cube, edges[k])].rgb;
            gl_Position = WorldToClip(world);
            EmitVertex();
        }
        EndPrimitive();
    }
}
