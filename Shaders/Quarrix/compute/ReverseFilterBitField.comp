#version 430
// Returns packed elements to the places of the selected ones.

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
    uint from = SelectedBefore(i) * WordsPerElement;
    for (uint word = 0u; word < WordsPerElement; ++word)
        target[i * WordsPerElement + word] = source[from + word];
}
