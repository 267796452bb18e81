#version 430
// Gives every pixel the elements of the four coarse pixels at the corners of its cell of the coarse grid, as the
// sweeps on which its surface point may lie.

layout(local_size_x = 256) in;

#include "Kernel.glsl"

layout(std430, binding = 0) writeonly buffer CandidatesBuffer { uvec4 candidates[]; };
layout(std430, binding = 1) readonly buffer CoarseWordsBuffer { uint coarseWords[]; };

uniform uint width;
uniform uint pixelModulus;
uniform uint bufferLen;

uint CoarseWordAt(uint column, uint row)
{
    uint pixel = row * width + column;
    return column < width && pixel < bufferLen ? coarseWords[pixel] : 0u;
}

void main()
{
    uint pixel = InvocationIndex();
    if (pixel >= bufferLen)
        return;
    uint column = pixel % width;
    uint row = pixel / width;
    uint left = column - column % pixelModulus, bottom = row - row % pixelModulus;
    uint right = left + pixelModulus, top = bottom + pixelModulus;
    candidates[pixel] = uvec4(CoarseWordAt(left, bottom), CoarseWordAt(right, bottom), CoarseWordAt(left, top),
                              CoarseWordAt(right, top));
}
