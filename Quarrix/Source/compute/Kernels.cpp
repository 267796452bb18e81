/*
 * Runs general-purpose compute shaders over GPU buffers: a function typically sizes its output,
 * binds the buffers in a fixed order, sets the uniforms and dispatches one invocation per element.
 * The selection functions take a bit mask together with its running popcount, whose last word is
 * the number of selected elements, so the prefix must match the mask before they run. Those that
 * shrink a buffer pack into a new one and swap it in. MakeBitField names no shader and builds its
 * field by filling and clearing words.
 */
#include "Quarrix/Source/compute/Kernels.h"

#include "Quarrix/Source/compute/ComputeKernel.h"
#include "Quarrix/Source/compute/Utils.h"

namespace Qrx::Kernels
{
namespace
{
/// Runs a kernel once for each of its "nElements".
void ForEach(const ComputeKernel& kernel, uint32_t count)
{
    // The uniform and the dispatch take the same number, so the shader's own bound agrees with the
    // work that is issued.
    kernel.Set("nElements", count).Dispatch(count);
}
} // namespace

void MakeCountingBuffer(SSBO& buffer, uint32_t count)
{
    // A buffer that is already larger keeps its size, so its Count() may exceed `count`
    // afterwards.
    buffer.ExpandCapacity(BytesOf(count));
    ForEach(ComputeKernel("MakeCountingBuffer.comp").Bind(buffer), count);
}

void CopyBufferAndWritePaddingValue(const SSBO& input, uint32_t inputSize, SSBO& output, uint32_t outputSize,
                                    uint32_t paddingValue, uint32_t readOffset, uint32_t readStride)
{
    // The dispatch covers the output, not the input. With inputSize 12, readOffset 1 and
    // readStride 4, output words 0 to 2 come from input words 1, 5 and 9; word 3 would read 13 and
    // gets the padding value.
    ComputeKernel("CopyBufferAndWritePaddingValue.comp")
        .Bind(input, output)
        .Set("inputSize", inputSize)
        .Set("outputSize", outputSize)
        .Set("paddingValue", paddingValue)
        .Set("readOffset", readOffset)
        .Set("readStride", readStride)
        .Dispatch(outputSize);
}

void AdvancedCopy(const SSBO& input, SSBO& output)
{
    // One word is kept of each pair: 24 input bytes are 6 words and give 3 output words, taken
    // from words 1, 3 and 5.
    output.SetCapacity(input.Capacity() / 2);
    ForEach(ComputeKernel("AdvancedCopy.comp").Bind(input, output).Set("Stride", 2u).Set("Offset", 1u), output.Count());
}

void DivideAndRoundUp(SSBO& buffer, uint32_t count, uint32_t divisor)
{
    ForEach(ComputeKernel("DivideAndRoundUp.comp").Bind(buffer).Set("divisor", divisor), count);
}

void InvertCountingBuffer(const SSBO& flags, SSBO& output)
{
    output.SetCapacity(flags.Capacity());
    ForEach(ComputeKernel("InvertCountingBuffer.comp").Bind(flags, output), flags.Count());
}

void PopCount(const SSBO& input, SSBO& output)
{
    output.SetCapacity(input.Capacity());
    ForEach(ComputeKernel("PopCount.comp").Bind(input, output), input.Count());
}

uint64_t SumOfBuffer(const SSBO& input)
{
    // The total has 64 bits because 32-bit words can add up to more than one word holds: two of
    // 0xFFFFFFFF make 0x1FFFFFFFE. It starts at zero and is read back to the CPU below.
    const SSBO sum(sizeof(uint64_t), 0u);
    ForEach(ComputeKernel("SumOfBuffer.comp").Bind(input, sum), input.Count());
    return sum.GetData<uint64_t>().front();
}

void CountingPrefixSumToIndices(const SSBO& prefix, SSBO& output)
{
    // The caller sizes the output by the total, so a capacity of zero means that no element was
    // counted and there is nothing to list.
    if (output.Capacity() != 0)
        ForEach(ComputeKernel("CountingPrefixSumToIndices.comp").Bind(prefix, output), prefix.Count());
}

void MapValues(SSBO& values, const SSBO& mapping)
{
    ForEach(ComputeKernel("MapValues.comp").Bind(values, mapping), values.Count());
}

void MapElements(const SSBO& values, SSBO& target, const SSBO& indices, uint32_t count)
{
    // The binding order differs from the parameter order here: the indices come second and the
    // target third.
    ForEach(ComputeKernel("MapElements.comp").Bind(values, indices, target), count);
}

SSBO ReverseMapping(const SSBO& mapping, uint32_t count, uint32_t outputCount)
{
    SSBO reversed(BytesOf(outputCount));
    // The dispatch runs over the mapping's entries, while `nOutputElements` carries the separate
    // bound on where they may point.
    ForEach(ComputeKernel("ReverseMapping.comp").Bind(mapping, reversed).Set("nOutputElements", outputCount), count);
    return reversed;
}

void SortUsingMapping(const SSBO& input, SSBO& output, uint32_t elementBytes, const SSBO& mapping, uint32_t count,
                      MappingDirection direction)
{
    // The division drops an incomplete element at the end: 100 bytes of 16-byte elements count as
    // 6. Elements taken from beyond that number come out as zeros.
    const auto inputCount = static_cast<uint32_t>(input.Capacity() / elementBytes);
    SortUsingMappingPadded(input, output, elementBytes, mapping, count, direction, inputCount, 0);
}

void SortUsingMappingPadded(const SSBO& input, SSBO& output, uint32_t elementBytes, const SSBO& mapping, uint32_t count,
                            MappingDirection direction, uint32_t inputCount, uint32_t paddingValue)
{
    // Elements move as whole words, so `elementBytes` must be a multiple of 4; 16 bytes make 4
    // words. The direction is passed as the enum's number, which ties the order of the enumerators
    // to the shader.
    ComputeKernel("SortUsingMapping.comp")
        .Bind(input, output, mapping)
        .Set("nOutputElements", count)
        .Set("dwordsPerElement", static_cast<uint32_t>(elementBytes / sizeof(uint32_t)))
        .Set("nInputElements", inputCount)
        .Set("paddingValue", paddingValue)
        .Set("direction", static_cast<uint32_t>(direction))
        .Dispatch(count);
}

void ApplyUniformValueUsingMask(const SSBO& mask, SSBO& data, uint32_t count, uint32_t value)
{
    ForEach(ComputeKernel("ApplyUniformValueUsingMask_Bitfield.comp").Bind(mask, data).Set("value", value), count);
}

void FilterBitField(const SSBO& mask, const SSBO& maskPrefix, const SSBO& data, SSBO& output, uint32_t wordsPerElement)
{
    // An output without capacity is how the callers express that nothing is selected.
    if (output.Capacity() == 0)
        return;
    const ComputeKernel kernel("FilterBitField.comp");
    kernel.Bind(mask, maskPrefix, data, output).Set("WordsPerElement", wordsPerElement);
    // The size of `data` decides how many elements are examined, so mask and prefix must cover
    // them: 12 words at 3 per element are 4 elements.
    ForEach(kernel, data.Count() / wordsPerElement);
}

void FilterBitFieldInPlace(const SSBO& mask, const SSBO& maskPrefix, SSBO& data, uint32_t wordsPerElement)
{
    // Without one whole element there is nothing to filter, and the prefix may have no last word
    // to read.
    if (data.Count() < wordsPerElement)
        return;
    // The last prefix word is the number of selected elements: 5 of them at 3 words each need 60
    // bytes. With none selected the new buffer is empty, the filter returns early, and the swap
    // leaves `data` empty.
    SSBO selected(BytesOf(maskPrefix.GetLastElement()) * wordsPerElement);
    FilterBitField(mask, maskPrefix, data, selected, wordsPerElement);
    // Packing goes through a second buffer because parallel invocations could overwrite elements
    // that others have yet to read. The old storage leaves with `selected`.
    data.Swap(selected);
}

void FilterBitFieldBitField(const SSBO& mask, const SSBO& maskPrefix, SSBO& bits, uint32_t count)
{
    if (count == 0)
        return;
    // The new field has one bit per selected bit and starts out clear; 40 selected bits take 2
    // words.
    SSBO selected = MakeBitField(maskPrefix.GetLastElement(), false);
    ForEach(ComputeKernel("FilterBitFieldBitField.comp").Bind(mask, maskPrefix, bits, selected), count);
    bits.Swap(selected);
}

void FilterBitFieldIotaIsImplicitInput(const SSBO& mask, const SSBO& maskPrefix, SSBO& output, uint32_t count)
{
    if (output.Capacity() == 0)
        return;
    // The output goes to binding 3, its place in FilterBitField too. Binding 2, which holds the
    // data there, is left out because an element's value is its own index.
    ForEach(ComputeKernel("FilterBitFieldIotaIsImplicitInput.comp").Bind(mask, maskPrefix).BindFrom(3, output), count);
}

void ReverseFilterBitField(const SSBO& mask, const SSBO& maskPrefix, const SSBO& packed, SSBO& output,
                           uint32_t wordsPerElement)
{
    const ComputeKernel kernel("ReverseFilterBitField.comp");
    kernel.Bind(mask, maskPrefix, packed, output).Set("WordsPerElement", wordsPerElement);
    // The dispatch runs over the places of the output, not over the packed elements, so the mask
    // must cover the whole output.
    ForEach(kernel, output.Count() / wordsPerElement);
}

void MapBitFieldPrefixSum(SSBO& indices, const SSBO& mask, const SSBO& maskPrefix)
{
    ForEach(ComputeKernel("MapBitFieldPrefixSum.comp").Bind(indices, mask, maskPrefix), indices.Count());
}

void TransformPositions(SSBO& points, const glm::mat4& matrix)
{
    // The count is of 16-byte points, not of words.
    ForEach(ComputeKernel("TransformPositions.comp").Bind(points).Set("transformation", matrix),
            points.Count<glm::vec4>());
}

void TransformVertices(SSBO& vertices, const glm::mat4& matrix)
{
    ForEach(ComputeKernel("TransformVertices.comp").Bind(vertices).Set("transformation", matrix),
            vertices.Count<glm::vec4>());
}

void TriangleEdgeNormals(const SSBO& vertices, const SSBO& indices, SSBO& edges)
{
    // Three indices make a triangle, and `edges` has a word for each index, hence three words per
    // triangle.
    const uint32_t triangles = indices.Count<glm::uvec3>();
    ComputeKernel("TriangleEdgeNormals.comp")
        .Bind(vertices, indices, edges)
        .Set("nTriangles", triangles)
        .Dispatch(triangles);
}

void DecompressNormals(const SSBO& records, SSBO& output, int32_t componentBits, float scale, float offset)
{
    // An 8-byte record becomes a 16-byte vec4, so 10 records turn 80 bytes into 160.
    output.SetCapacity(2 * records.Capacity());
    const ComputeKernel kernel("DecompressNormals.comp");
    kernel.Bind(records, output).Set("componentBitCount", componentBits).Set("scale", scale).Set("Offset", offset);
    ForEach(kernel, records.Count<glm::uvec2>());
}
} // namespace Qrx::Kernels

namespace Qrx
{
SSBO MakeBitField(uint32_t count, bool set)
{
    constexpr uint32_t kWordBits = 32;
    SSBO bits(BytesOf(Utils::DivideRoundingUp(count, kWordBits)), set ? ~0u : 0u);
    // The last word was filled whole and is now rewritten with its low bits alone. For 40 bits, 40
    // % 32 is 8, so word 1 becomes 0xFF. A multiple of 32 has no partial word, and the index would
    // lie past the end.
    if (set && count % kWordBits != 0)
        bits.Clear((1u << count % kWordBits) - 1, count / kWordBits, 1);
    return bits;
}
} // namespace Qrx
