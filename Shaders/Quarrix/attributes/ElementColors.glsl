// The colour of the surface that an element leaves. C++ twin: Qrx::ElementColors.

layout(std430, binding = 7) readonly buffer ColorIndexBytesBuffer { uint colorIndexBytes[]; };

layout(std140, binding = 8) uniform ColorTable
{
    vec4 colorTable[256];
};

uniform uint nColoredElements;
uniform uint initialColorIndex;

uint ColorIndexOf(uint element)
{
    if (element >= nColoredElements)
        return initialColorIndex & 255u;
    return colorIndexBytes[element >> 2] >> (8u * (element & 3u)) & 255u;
}

// The second word of an instance record. Its alpha is 128 for any colour index but 0.
uint InstanceColorOf(uint element)
{
    uint index = ColorIndexOf(element);
    uvec3 color = uvec3(clamp(colorTable[index].rgb * 255.0, 0.0, 255.0));
    return color.r | color.g << 8 | color.b << 16 | (index != 0u ? 128u : 0u) << 24;
}
