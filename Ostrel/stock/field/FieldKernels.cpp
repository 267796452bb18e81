/*
 * Turns a wanted number of shader invocations into work group counts, and builds a prefix sum from
 * a series of such dispatches.
 */
#include "Ostrel/stock/field/FieldKernels.h"

#include "Ostrel/tools/kernels/ToolPass.h"

#include <bit>

namespace Ostrel
{

void RunKernel(const ShaderProgram& kernel, std::uint64_t invocations, std::initializer_list<const Qrx::SSBO*> buffers)
{
    if (!kernel || invocations == 0)
        return;

    GLuint binding = 0;
    for (const Qrx::SSBO* buffer : buffers)
    {
        if (buffer)
            buffer->BindShaderLayout(binding);
        ++binding;
    }

    // Both divisions round up. With a local size of 64, 130 invocations give 129 / 64 + 1 = 3
    // groups.
    const std::uint64_t groups = (invocations - 1) / kernel.LocalSize().x + 1;
    const std::uint64_t rows = (groups - 1) / kMostGroups + 1;
    kernel.Dispatch(static_cast<GLuint>((groups - 1) / rows + 1), static_cast<GLuint>(rows));
}

std::uint32_t RunPrefixSum(const Qrx::SSBO& sizes, Qrx::SSBO& sums, std::uint32_t count)
{
    sums.SetCapacity(sizeof(std::uint32_t) * count);
    if (count == 0)
        return 0;

    const ShaderProgram kernel = ProgramCache::GetComputeProgram("prefixSum.comp").Set("SizesCount", count);
    // For 5 words bit_width(4) is 3, so passes 0 to 3 run; a single word still gets pass 0.
    const auto lastPass = static_cast<std::uint32_t>(std::bit_width(count - 1));
    for (std::uint32_t pass = 0; pass <= lastPass; ++pass)
        RunKernel(kernel.Set("Iteration", pass), count, {&sizes, &sums});
    return sums.GetLastElement();
}

} // namespace Ostrel
