#pragma once

#include "Quarrix/Source/gl/SSBO.h"

/// The general-purpose kernels. Buffers hold 32-bit words unless said otherwise; a count that is not given is taken
/// from the capacity of the first buffer.
namespace Qrx::Kernels
{
// Filling and copying.

/// Grows the buffer to `count` words if need be, and sets word i to i.
void MakeCountingBuffer(SSBO& buffer, uint32_t count);
/// output[i] = input[readOffset + i * readStride] while that lies below `inputSize`, and the padding value from there.
void CopyBufferAndWritePaddingValue(const SSBO& input, uint32_t inputSize, SSBO& output, uint32_t outputSize,
                                    uint32_t paddingValue, uint32_t readOffset = 0, uint32_t readStride = 1);
/// The second word of every pair; sizes the output.
void AdvancedCopy(const SSBO& input, SSBO& output);

// Arithmetic.

void DivideAndRoundUp(SSBO& buffer, uint32_t count, uint32_t divisor);
/// Flips flags between 0 and 1; sizes the output.
void InvertCountingBuffer(const SSBO& flags, SSBO& output);
/// The number of set bits of every word; sizes the output.
void PopCount(const SSBO& input, SSBO& output);
uint64_t SumOfBuffer(const SSBO& input);
/// Lists each element's index as often as it is counted. The output must hold the total.
void CountingPrefixSumToIndices(const SSBO& prefix, SSBO& output);

// Mappings.

/// values[i] = mapping[values[i]]; 0xFFFFFFFF stands for no value and stays.
void MapValues(SSBO& values, const SSBO& mapping);
/// target[indices[i]] = values[i] for the first `count`.
void MapElements(const SSBO& values, SSBO& target, const SSBO& indices, uint32_t count);
/// A buffer of `outputCount` words in which word mapping[i] holds i; entries that point beyond it are left out.
SSBO ReverseMapping(const SSBO& mapping, uint32_t count, uint32_t outputCount);

enum class MappingDirection : uint32_t
{
    Gather,   ///< output[i] = input[mapping[i]]
    WriteBack ///< output[mapping[i]] = input[i]
};

/// Moves `count` whole elements through a mapping.
void SortUsingMapping(const SSBO& input, SSBO& output, uint32_t elementBytes, const SSBO& mapping, uint32_t count,
                      MappingDirection direction);
/// The same; every word of an element taken from `inputCount` or beyond is the padding value.
void SortUsingMappingPadded(const SSBO& input, SSBO& output, uint32_t elementBytes, const SSBO& mapping, uint32_t count,
                            MappingDirection direction, uint32_t inputCount, uint32_t paddingValue);

// Selections: `mask` is a bit field, and `maskPrefix` what `PrefixSum::RunPopCount` makes of it. Order is kept.

/// Sets the selected among the first `count` words.
void ApplyUniformValueUsingMask(const SSBO& mask, SSBO& data, uint32_t count, uint32_t value);
/// Packs the selected elements into an output that is large enough.
void FilterBitField(const SSBO& mask, const SSBO& maskPrefix, const SSBO& data, SSBO& output, uint32_t wordsPerElement);
/// Leaves exactly the selected elements in `data`.
void FilterBitFieldInPlace(const SSBO& mask, const SSBO& maskPrefix, SSBO& data, uint32_t wordsPerElement);
/// Leaves exactly the selected among the first `count` bits in the bit field `bits`.
void FilterBitFieldBitField(const SSBO& mask, const SSBO& maskPrefix, SSBO& bits, uint32_t count);
/// Lists the selected among the indices below `count` in an output that is large enough.
void FilterBitFieldIotaIsImplicitInput(const SSBO& mask, const SSBO& maskPrefix, SSBO& output, uint32_t count);
/// Returns packed elements to the selected places of `output`; the others stay as they are.
void ReverseFilterBitField(const SSBO& mask, const SSBO& maskPrefix, const SSBO& packed, SSBO& output,
                           uint32_t wordsPerElement);
/// Rewrites each index as the position of its element among the selected ones.
void MapBitFieldPrefixSum(SSBO& indices, const SSBO& mask, const SSBO& maskPrefix);

// Geometry. Points and vertices are 16 bytes each.

/// Transforms points in place; their fourth component stays.
void TransformPositions(SSBO& points, const glm::mat4& matrix);
/// Transforms vertices in place, along with the packed normal in their fourth word.
void TransformVertices(SSBO& vertices, const glm::mat4& matrix);
/// `edges` holds, for each index, the triangle beyond the edge that starts there (-1 for none), and receives the packed
/// mean of the two face normals.
void TriangleEdgeNormals(const SSBO& vertices, const SSBO& indices, SSBO& edges);
/// A vec4 from the first word of each 8-byte record: three fields, each mapped to field * scale + offset.
void DecompressNormals(const SSBO& records, SSBO& output, int32_t componentBits, float scale, float offset);
} // namespace Qrx::Kernels

namespace Qrx
{
/// A field of `count` bits, all clear or all set; bit i is bit i % 32 of word i / 32, and bits beyond `count` are
/// clear.
SSBO MakeBitField(uint32_t count, bool set);
} // namespace Qrx
