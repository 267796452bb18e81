#version 430
// Marks the smooth triangles, or with Invert the others, and gives the smooth ones a record from their vertices.

layout(local_size_x = 256) in;

#include "Kernel.glsl"
#include "BitField.glsl"
#include "UniformTriangle.glsl"

layout(std430, binding = 3) buffer MarksBuffer { uint marks[]; };
layout(std430, binding = 4) writeonly buffer TriangleRecordsBuffer { uvec2 triangleRecords[]; };
layout(std430, binding = 5) readonly buffer DirtyBuffer { uint dirty[]; };

uniform bool Invert;
uniform bool ExportSmoothNormals;
uniform bool DirtyTriangles; // Look only at the triangles whose dirty bit is set.

void main()
{
    uint triangle = InvocationIndex();
    if (triangle >= nTriangles || (DirtyTriangles && !HasBit(dirty[triangle >> 5], triangle)))
        return;
    bool isSmooth = IsUniform(triangle);
    if (isSmooth != Invert)
        atomicOr(marks[triangle >> 5], BitOf(triangle));
    if (!isSmooth || !ExportSmoothNormals)
        return;

    uvec3 corners = CornersOf(triangle);
    vec3 sum = RecordNormal(records[corners.x]) + RecordNormal(records[corners.y]) + RecordNormal(records[corners.z]);
    triangleRecords[triangle] = uvec2(PackNormalRounded(normalize(sum)), records[corners.x].y);
}
