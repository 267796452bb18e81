#pragma once

#include "Ostrel/host/ProgramCache.h"
#include "Ostrel/tools/ToolSection.h"
#include "Ostrel/tools/kernels/ToolPass.h"

#include <array>
#include <memory>

namespace Ostrel
{

/// A kernel that runs over the work units of a range of toolpath elements.
class BaseToolShader
{
public:
    explicit BaseToolShader(std::string_view file) : m_program(ProgramCache::GetComputeProgram(file)) {}

    const ShaderProgram& Program() const { return m_program; }

    /// The grid lines that one invocation takes, by which the number of work groups is divided.
    std::uint32_t GetDispatchDivisor() const { return m_linesPerInvocation; }

    void SetPassUniforms(const PassUniforms& pass, std::uint32_t linesPerInvocation);
    void SetExtraElementUniforms(const ExtraElement& extra) const;

    /// Runs the units [firstUnit, endUnit) of whole elements and then `extraUnits` of the extra element, in as many
    /// dispatches as the limit on work groups asks for.
    void Dispatch(std::uint32_t firstUnit, std::uint32_t endUnit, std::uint32_t extraUnits) const;

private:
    ShaderProgram m_program;
    std::uint32_t m_groupsPerUnit = 1;
    std::uint32_t m_linesPerInvocation = 1;
};

/// Turns the grid lines along the spindle axis: all of them, for every element.
class TurningToolZShader : public BaseToolShader
{
public:
    TurningToolZShader() : BaseToolShader("turningZ.comp") {}

    /// The work units of one element. A grid that is centred on the stock needs only one quadrant's.
    static std::uint32_t UnitsPerElement(const PassUniforms& pass);

    /// Takes the grid of the pass, after `SetPassUniforms`.
    void SetSymmetry(const PassUniforms& pass);

    void DispatchTurningSymmetric(std::uint32_t firstElement, std::uint32_t endElement,
                                  const ExtraElement* extra) const;

private:
    std::uint32_t m_unitsPerElement = 0;
};

/// The tool kernels of one stock record, each created when it is first needed. Render thread only.
class ToolShaderSet
{
public:
    /// The kernel that mills or checks with a part of that kind, which must have one.
    BaseToolShader& ShaderOf(ToolKind kind);

    BaseToolShader& Collision();
    BaseToolShader& TurningXY();
    TurningToolZShader& TurningZ();

private:
    std::array<std::unique_ptr<BaseToolShader>, static_cast<size_t>(ToolKind::NonRevolved) + 1> m_cutters;
    std::unique_ptr<BaseToolShader> m_collision;
    std::unique_ptr<BaseToolShader> m_turningXY;
    std::unique_ptr<TurningToolZShader> m_turningZ;
};

} // namespace Ostrel
