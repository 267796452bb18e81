// One pass of a radix sort over chunks of 512 keys, a work group each. The counters are laid out digit by digit, so
// that one scan over all of them tells every chunk where each of its digits goes.

layout(local_size_x = 32) in;

#include "Kernel.glsl"
#include "SortKey.glsl"

layout(std430, binding = 0) readonly buffer KeysBuffer { uint keys[]; };
layout(std430, binding = 2) buffer CountsBuffer { uint counts[]; };

uniform uint pass;
uniform uint nElements;
uniform uint nChunks;

const uint kChunkSize = 512u;
const uint kDigits = 256u;

uint DigitOf(uint key)
{
    return KeyOrder(key) >> (8u * pass) & (kDigits - 1u);
}

uint CounterOf(uint digit)
{
    return digit * nChunks + GroupIndex();
}
