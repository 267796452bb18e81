#include "Quarrix/Source/compute/ComputeKernel.h"

#include "Quarrix/Source/compute/Utils.h"
#include "Quarrix/Source/gl/ProgramCache.h"

#include <stdexcept>
#include <string>

namespace Qrx
{
ComputeKernel::ComputeKernel(std::string_view file) : m_program(GetComputeProgram(file))
{
    if (!m_program)
        throw std::runtime_error("The compute shader " + std::string(file) + " is not available");
}

void ComputeKernel::Dispatch(uint32_t count) const
{
    DispatchGroups(Utils::DivideRoundingUp(count, m_program.LocalSize().x));
}

void ComputeKernel::DispatchGroups(uint32_t count, uint32_t slices) const
{
    if (count == 0)
        return;
    // A buffer that could not be allocated shows no other sign.
    if (glGetError() == GL_OUT_OF_MEMORY)
        throw std::runtime_error("The graphics driver is out of memory");

    const Utils::Grid grid = Utils::DispatchGrid(count);
    m_program.Dispatch(grid.x, grid.y, slices);
}
} // namespace Qrx
