#version 430
// The boxes of the sweeps of a revolved tool, from the cylinder that encloses it.

layout(local_size_x = 128) in;

#include "Kernel.glsl"

#define ELEMENTS_BINDING 1
#include "Sweep.glsl"
#include "SweepBox.glsl"

layout(std430, binding = 0) writeonly buffer BoxesBuffer { SweepBox boxes[]; };

uniform uint ElementCount;
uniform uint ElementOffset;
uniform float ToolWidestRadius;
uniform float ToolLength;
uniform float ToolOffset;
uniform vec2 ToolRevolveAxis; // The axis that the heights and radius above are about, as (side, axis) of the tool.

void main()
{
    uint element = ElementOffset + InvocationIndex();
    if (element >= ElementCount)
        return;

    Sweep sweep = LoadSweepAbout(element, ToolRevolveAxis);
    vec3 low = vec3(1e30);
    vec3 high = vec3(-1e30);
    for (float t = 0.0; t <= 1.0; ++t)
    {
        vec3 axis = AxisAt(sweep, t);
        vec3 disc = ToolWidestRadius * sqrt(max(1.0 - axis * axis, 0.0));
        low = min(low, TipAt(sweep, t) + min(ToolOffset * axis, ToolLength * axis) - disc);
        high = max(high, TipAt(sweep, t) + max(ToolOffset * axis, ToolLength * axis) + disc);
    }

    // A turning tool bulges beyond its two end positions.
    float turn = AxisTurn(sweep);
    float bulge = 0.25 * turn * turn * max(abs(ToolOffset), abs(ToolLength)) + 0.5 * turn * ToolWidestRadius;
    boxes[element] = MakeSweepBox(low - bulge, high + bulge);
}
