// Whether the vertices of a triangle can speak for it.

#include "ElementColors.glsl"
#include "SurfaceRecord.glsl"
#include "TriangleCorners.glsl"

layout(std430, binding = 2) readonly buffer RecordsBuffer { uvec2 records[]; };

// About 14 degrees.
const float kSmoothCosine = 0.97;

// They can if they share a colour and none has the normal of another face. Without the second test, a face that is all
// crease vertices, like the top of a faced block, would take the colour of the faces around it.
bool IsUniform(uint triangle)
{
    uvec3 corners = CornersOf(triangle);
    vec3 normal = FaceNormalOf(triangle);
    uint color = ColorIndexOf(records[corners.x].y);
    bool agree = true;
    for (uint k = 0u; k < 3u; ++k)
    {
        uvec2 record = records[corners[k]];
        agree = agree && ColorIndexOf(record.y) == color && dot(RecordNormal(record), normal) > kSmoothCosine;
    }
    return agree;
}
