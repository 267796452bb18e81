#version 430
// Moves whole elements through a mapping: gathering (direction 0), or writing back what was gathered (direction 1).

layout(local_size_x = 256) in;

#include "Kernel.glsl"

layout(std430, binding = 0) readonly buffer SourceBuffer { uint source[]; };
layout(std430, binding = 1) writeonly buffer TargetBuffer { uint target[]; };
layout(std430, binding = 2) readonly buffer MappingBuffer { uint mapping[]; };

uniform uint nOutputElements;
uniform uint dwordsPerElement;
uniform uint nInputElements;
uniform uint paddingValue;
uniform uint direction;

void main()
{
    uint i = InvocationIndex();
    if (i >= nOutputElements)
        return;
    uint from = direction == 0u ? mapping[i] : i;
    uint to = direction == 0u ? i : mapping[i];
    for (uint word = 0u; word < dwordsPerElement; ++word)
        target[to * dwordsPerElement + word] =
            from < nInputElements ? source[from * dwordsPerElement + word] : paddingValue;
}
