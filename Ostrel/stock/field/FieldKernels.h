#pragma once

/// What the kernels of the stock field have in common.

#include "Ostrel/host/ProgramCache.h"
#include "Quarrix/Source/gl/SSBO.h"

#include <cstdint>
#include <initializer_list>

namespace Ostrel
{

/// Runs at least so many invocations, with the buffers at consecutive bindings; a null buffer leaves its binding as
/// it is. Work groups beyond the limit of one dimension are folded into rows. GLSL twin: Invocation.glsl.
void RunKernel(const ShaderProgram& kernel, std::uint64_t invocations, std::initializer_list<const Qrx::SSBO*> buffers);

/// Fills `sums` with the inclusive prefix sums of the first `count` words of `sizes`, and returns the last.
std::uint32_t RunPrefixSum(const Qrx::SSBO& sizes, Qrx::SSBO& sums, std::uint32_t count);

} // namespace Ostrel
