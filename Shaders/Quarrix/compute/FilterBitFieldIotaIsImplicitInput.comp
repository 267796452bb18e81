#version 430
// Lists the indices of the selected elements, in order.

layout(local_size_x = 256) in;

#include "Kernel.glsl"

#define SELECTION_BINDING 0
#define SELECTION_PREFIX_BINDING 1
#include "Selection.glsl"

layout(std430, binding = 3) writeonly buffer IndicesBuffer { uint indices[]; };

uniform uint nElements;

void main()
{
    uint i = InvocationIndex();
    if (i >= nElements || !IsSelected(i))
        return;
    indices[SelectedBefore(i)] = i;
}
