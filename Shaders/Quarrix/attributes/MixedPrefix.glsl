// The inclusive prefix sum of the flags of the mixed triangles.

layout(std430, binding = 3) readonly buffer MixedPrefixBuffer { uint mixedPrefix[]; };

uint MixedBefore(uint triangle)
{
    return triangle == 0u ? 0u : mixedPrefix[triangle - 1u];
}

bool IsMixed(uint triangle)
{
    return mixedPrefix[triangle] != MixedBefore(triangle);
}
