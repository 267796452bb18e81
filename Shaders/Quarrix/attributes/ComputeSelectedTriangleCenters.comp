#version 430
// The centres of the selected triangles, packed in their order.

layout(local_size_x = 256) in;

#include "Kernel.glsl"
#include "TriangleCorners.glsl"

#define SELECTION_BINDING 3
#define SELECTION_PREFIX_BINDING 4
#include "Selection.glsl"

layout(std430, binding = 2) writeonly buffer CentersBuffer { vec4 centers[]; };

void main()
{
    uint triangle = InvocationIndex();
    if (triangle >= nTriangles || !IsSelected(triangle))
        return;
    centers[SelectedBefore(triangle)] = CenterOf(triangle);
}
