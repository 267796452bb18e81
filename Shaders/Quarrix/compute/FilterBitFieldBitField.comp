#version 430
// Packs the selected bits of a bit field, in order, into a cleared one.

layout(local_size_x = 256) in;

#include "Kernel.glsl"

#define SELECTION_BINDING 0
#define SELECTION_PREFIX_BINDING 1
#include "Selection.glsl"

layout(std430, binding = 2) readonly buffer SourceBuffer { uint source[]; };
layout(std430, binding = 3) buffer TargetBuffer { uint target[]; };

uniform uint nElements;

void main()
{
    uint i = InvocationIndex();
    if (i >= nElements || !IsSelected(i) || !HasBit(source[i >> 5], i))
        return;
    uint to = SelectedBefore(i);
    atomicOr(target[to >> 5], BitOf(to));
}
