#version 430
// Packs the selected elements, in order.

layout(local_size_x = 256) in;

#include "Kernel.glsl"

#define SELECTION_BINDING 0
#define SELECTION_PREFIX_BINDING 1
#include "Selection.glsl"

layout(std430, binding = 2) readonly buffer SourceBuffer { uint source[]; };
layout(std430, binding = 3) writeonly buffer TargetBuffer { uint target[]; };

uniform uint nElements;
uniform uint WordsPerElement;

void main()
{
    uint i = InvocationIndex();
    if (i >= nElements || !IsSelected(i))
        return;
    uint to = SelectedBefore(i) * WordsPerElement;
    for (uint word = 0u; word < WordsPerElement; ++word)
        target[to + word] = source[i * WordsPerElement + word];
}
