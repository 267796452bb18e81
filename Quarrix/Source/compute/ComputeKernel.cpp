/*
 * Turns a shader's file name into a program, and a number of invocations into work groups.
 * `Dispatch` converts the count and passes it to `DispatchGroups`, which spreads the groups over a
 * grid in x and y. In a profiling build the constructor also records each program's file, which
 * the dispatch looks up to label its timer.
 */
#include "Quarrix/Source/compute/ComputeKernel.h"

#include "Quarrix/Source/compute/Utils.h"
#include "Quarrix/Source/gl/ProgramCache.h"

#include <stdexcept>
#include <string>

#ifdef QRX_PROFILE_KERNELS
#include "Quarrix/Source/compute/ScopedGpuTimer.h"
#include "Quarrix/Source/gl/OpenGLObjectContext.h"

#include <map>
#include <mutex>
#endif

namespace Qrx
{
#ifdef QRX_PROFILE_KERNELS
namespace
{
/// A profiling build times every dispatch, waiting for the GPU on both sides, under the file of its shader.
class KernelFiles
{
public:
    static void Remember(GLuint program, std::string_view file)
    {
        const std::lock_guard lock(s_mutex);
        // GL may give a deleted program's name to a new one, so the latest file replaces the
        // earlier entry.
        s_files.insert_or_assign(Key(program), std::string(file));
    }

    static std::string Of(GLuint program)
    {
        const std::lock_guard lock(s_mutex);
        return s_files[Key(program)];
    }

private:
    /// Names of programs are those of one context.
    using ProgramKey = std::pair<const void*, GLuint>;
    static ProgramKey Key(GLuint program) { return {OpenGLObjectContext::CurrentContext(), program}; }

    static inline std::mutex s_mutex;
    static inline std::map<ProgramKey, std::string> s_files;
};
} // namespace
#endif

ComputeKernel::ComputeKernel(std::string_view file) : m_program(GetComputeProgram(file))
{
    if (!m_program)
        throw std::runtime_error("The compute shader " + std::string(file) + " is not available");
#ifdef QRX_PROFILE_KERNELS
    KernelFiles::Remember(m_program.Name(), file);
#endif
}

void ComputeKernel::Dispatch(uint32_t count) const
{
    // With a local size of 64, a count of 100 gives 2 groups and so 128 invocations; the shader
    // has to skip the surplus.
    DispatchGroups(Utils::DivideRoundingUp(count, m_program.LocalSize().x));
}

void ComputeKernel::DispatchGroups(uint32_t count, uint32_t slices) const
{
    if (count == 0)
        return;

    const Utils::Grid grid = Utils::DispatchGrid(count);
#ifdef QRX_PROFILE_KERNELS
    const ScopedGpuTimer timer(KernelFiles::Of(m_program.Name()));
#endif
    m_program.Dispatch(grid.x, grid.y, slices);
}
} // namespace Qrx
