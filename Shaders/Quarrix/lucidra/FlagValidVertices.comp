#version 430
// Flags the pixels that show the stock and lie on the grid of every modulus-th column and row.

layout(local_size_x = 256) in;

#include "Kernel.glsl"

layout(std430, binding = 0) readonly buffer PositionsBuffer { vec4 positions[]; };
layout(std430, binding = 1) writeonly buffer CountsBuffer { uint counts[]; };

uniform uint width;
uniform uint bufferLen;
uniform uint modulus;

void main()
{
    uint pixel = InvocationIndex();
    if (pixel >= bufferLen)
        return;
    uint column = pixel % width;
    uint row = pixel / width;
    bool onGrid = column % modulus == 0u && row % modulus == 0u;
    counts[pixel] = positions[pixel].w != 0.0 && onGrid ? 1u : 0u;
}
