#version 430
// The boxes of the sweeps of a planar tool, from the rectangle that encloses its outline and the heights between which
// it is extruded.

layout(local_size_x = 128) in;

#include "Kernel.glsl"

#define ELEMENTS_BINDING 1
#include "Sweep.glsl"
#include "SweepBox.glsl"

layout(std430, binding = 0) writeonly buffer BoxesBuffer { SweepBox boxes[]; };

uniform uint ElementCount;
uniform uint ElementOffset;
uniform vec2 toolPlanarBoundingRectangleMin;
uniform vec2 toolPlanarBoundingRectangleMax;
uniform vec2 ToolExtrusion; // Along cross(axis, side), the opposite of the frame's normal.

void main()
{
    uint element = ElementOffset + InvocationIndex();
    if (element >= ElementCount)
        return;

    Sweep sweep = LoadSweep(element);
    vec2 center = 0.5 * (toolPlanarBoundingRectangleMin + toolPlanarBoundingRectangleMax);
    vec2 extent = toolPlanarBoundingRectangleMax - center;
    float height = -0.5 * (ToolExtrusion.x + ToolExtrusion.y);
    float thickness = 0.5 * abs(ToolExtrusion.y - ToolExtrusion.x);
    vec3 low = vec3(1e30);
    vec3 high = vec3(-1e30);
    for (float t = 0.0; t <= 1.0; ++t)
    {
        mat3 frame = FrameAt(sweep, t);
        vec3 middle = TipAt(sweep, t) + frame * vec3(center, height);
        vec3 reach = abs(frame[0]) * extent.x + abs(frame[1]) * extent.y + abs(frame[2]) * thickness;
        low = min(low, middle - reach);
        high = max(high, middle + reach);
    }

    float turn = AxisTurn(sweep) + distance(FrameAt(sweep, 0.0)[0], FrameAt(sweep, 1.0)[0]);
    float bulge = 0.5 * turn * length(vec3(abs(center) + extent, abs(height) + thickness));
    boxes[element] = MakeSweepBox(low - bulge, high + bulge);
}
