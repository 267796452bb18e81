#version 430
// A strided copy that pads the output once the input runs out.

layout(local_size_x = 256) in;

#include "Kernel.glsl"

layout(std430, binding = 0) readonly buffer SourceBuffer { uint source[]; };
layout(std430, binding = 1) writeonly buffer TargetBuffer { uint target[]; };

uniform uint inputSize;
uniform uint outputSize;
uniform uint paddingValue;
uniform uint readOffset;
uniform uint readStride;

void main()
{
    uint i = InvocationIndex();
    if (i >= outputSize)
        return;
    uint from = readOffset + i * readStride;
    target[i] = from < inputSize ? source[from] : paddingValue;
}
