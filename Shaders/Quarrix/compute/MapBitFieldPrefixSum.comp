#version 430
// Rewrites each index as the position of its element among the selected ones.

layout(local_size_x = 256) in;

#include "Kernel.glsl"

#define SELECTION_BINDING 1
#define SELECTION_PREFIX_BINDING 2
#include "Selection.glsl"

layout(std430, binding = 0) buffer IndicesBuffer { uint indices[]; };

uniform uint nElements;

void main()
{
    uint i = InvocationIndex();
    if (i >= nElements)
        return;
    indices[i] = SelectedBefore(indices[i]);
}
