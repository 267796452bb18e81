// A selection of elements: a bit field and the inclusive prefix sum of the set bits of its words.
// The including kernel says where they are bound, by SELECTION_BINDING and SELECTION_PREFIX_BINDING.

#include "BitField.glsl"

layout(std430, binding = SELECTION_BINDING) readonly buffer Mask { uint mask[]; };
layout(std430, binding = SELECTION_PREFIX_BINDING) readonly buffer MaskPrefix { uint maskPrefix[]; };

bool IsSelected(uint i)
{
    return HasBit(mask[i >> 5], i);
}

// How many selected elements precede element i.
uint SelectedBefore(uint i)
{
    return maskPrefix[i >> 5] - uint(bitCount(mask[i >> 5] >> (i & 31u)));
}
