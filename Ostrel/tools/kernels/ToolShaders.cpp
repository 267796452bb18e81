/*
 * Picks the compute kernel for a kind of tool part and runs it over a range of toolpath elements,
 * cut into work units that go out in one or more dispatches. A kernel object is created on first
 * request and then kept by its set. SetPassUniforms has to come before a dispatch, since it also
 * stores the group and line counts that Dispatch works with; turning along z needs SetSymmetry
 * after it as well. An extra element has uniforms of its own, and its units follow those of the
 * whole elements.
 */
#include "Ostrel/tools/kernels/ToolShaders.h"

#include <algorithm>

namespace Ostrel
{
namespace
{

/// Empty for the parts that do not cut.
std::string_view CutterKernel(ToolKind kind)
{
    switch (kind)
    {
    case ToolKind::Flat: return "flatMill.comp";
    case ToolKind::Ball: return "ballMill.comp";
    case ToolKind::BullNose: return "bullNoseMill.comp";
    case ToolKind::Custom: return "customMill.comp";
    case ToolKind::Closed: return "ClosedMill.comp";
    case ToolKind::Convex: return "ConvexMill.comp";
    case ToolKind::NonRevolved: return "CustomExtrude.comp";
    default: return {};
    }
}

// The arguments count only when the object is created; later calls return the same object and
// ignore them.
template <class Shader, class... Arguments>
Shader& CreatedOnce(std::unique_ptr<Shader>& shader, Arguments... arguments)
{
    if (!shader)
        shader = std::make_unique<Shader>(arguments...);
    return *shader;
}

// Grid points run from 0 to count - 1, so 101 points have their centre at 50. From 1 upwards
// floats lie further apart than the tolerance, so there the centres must match exactly, on z as
// well as on x and y.
bool IsCentredOnStock(const PassUniforms& pass)
{
    constexpr float kTolerance = 1e-7f;
    const glm::vec3 gridCentre = (glm::vec3(pass.pointCounts) - 1.0f) * 0.5f;
    return glm::all(glm::lessThanEqual(glm::abs(pass.stockBounds.Center() - gridCentre), glm::vec3(kTolerance)));
}

} // namespace

void BaseToolShader::SetPassUniforms(const PassUniforms& pass, std::uint32_t linesPerInvocation)
{
    m_linesPerInvocation = linesPerInvocation;
    // 1024 lines in a unit make 8 groups. Dispatch divides by this, so a unit must hold at least
    // one full group.
    m_groupsPerUnit = pass.cellsPerUnit / kToolGroupSize;
    m_program.Set("InvocationChunkSize", pass.cellsPerUnit)
        .Set("LinesPerInvocation", linesPerInvocation)
        .Set("FirstElement", pass.firstElement)
        .Set("EndElement", pass.endElement)
        .Set("NoOfCells", pass.pointCounts)
        .Set("BoolPointsSize", pass.roundedCounts)
        .Set("ElementCount", pass.elementCount)
        .Set("ToolpathToSolid", pass.gridFromWorld)
        .Set("ToolScale", pass.cellsPerLength)
        .Set("ApplyRapidMoves", pass.applyRapidMoves)
        .Set("ReportRapidMoves", pass.reportRapidMoves)
        .Set("StoppedSpindleMode", pass.stoppedSpindleMode)
        .Set("ReportSpindleStoppedMoves", pass.reportSpindleStoppedMoves);
}

void BaseToolShader::SetExtraElementUniforms(const ExtraElement& extra) const
{
    m_program.Set("ExtraElemType", extra.code)
        .Set("ExtraElemStart", extra.start)
        .Set("ExtraElemEnd", extra.end)
        .Set("ExtraElemToolDirFrom", glm::vec3(extra.startOrientation))
        .Set("ExtraElemToolDirTo", glm::vec3(extra.endOrientation))
        .Set("ExtraElemToolDirFlip", extra.endOrientation.w)
        .Set("ExtraElemFraction", extra.fraction);
}

void BaseToolShader::Dispatch(std::uint32_t firstUnit, std::uint32_t endUnit, std::uint32_t extraUnits) const
{
    // With 8 groups to a unit, 65535 / 8 allows 8191 units in one dispatch.
    const std::uint32_t unitsPerDispatch = kMostGroups / m_groupsPerUnit;
    const std::uint32_t divisor = GetDispatchDivisor();
    const std::uint32_t extraEnd = endUnit + extraUnits;
    for (std::uint32_t unit = firstUnit; unit < extraEnd;)
    {
        const std::uint32_t count = std::min(extraEnd - unit, unitsPerDispatch);
        // Units 0 to 10 with 3 extra ones give an end of 10 and an extra end of 13. The group
        // count is rounded up so that a remainder is still covered: 13 units of 8 groups at 16
        // lines per invocation take 7 groups.
        m_program.Set("InvocationChunkOffset", unit)
            .Set("InvocationChunkEnd", std::min(endUnit, unit + count))
            .Set("InvocationChunkExtraEnd", unit + count)
            .Dispatch((count * m_groupsPerUnit + divisor - 1) / divisor);
        unit += count;
    }
}

std::uint32_t TurningToolZShader::UnitsPerElement(const PassUniforms& pass)
{
    // An odd count keeps its middle column: 101 by 100 points give 51 by 50 columns, which is 2550
    // and fills 3 units of 1024.
    const glm::uvec2 columns =
        IsCentredOnStock(pass) ? (glm::uvec2(pass.pointCounts) + 1u) / 2u : glm::uvec2(pass.pointCounts);
    return (columns.x * columns.y + pass.cellsPerUnit - 1) / pass.cellsPerUnit;
}

void TurningToolZShader::SetSymmetry(const PassUniforms& pass)
{
    m_unitsPerElement = UnitsPerElement(pass);
    Program().Set("SymmetryOpt", IsCentredOnStock(pass));
}

void TurningToolZShader::DispatchTurningSymmetric(std::uint32_t firstElement, std::uint32_t endElement,
                                                  const ExtraElement* extra) const
{
    if (extra)
        SetExtraElementUniforms(*extra);
    // Units are counted from 0 at `firstElement`, so this replaces the value that SetPassUniforms
    // wrote.
    Program().Set("FirstElement", firstElement);
    Dispatch(0, (endElement - firstElement) * m_unitsPerElement, extra ? m_unitsPerElement : 0);
}

BaseToolShader& ToolShaderSet::ShaderOf(ToolKind kind)
{
    const std::string_view file = CutterKernel(kind);
    return file.empty() ? Collision() : CreatedOnce(m_cutters.at(static_cast<size_t>(kind)), file);
}

BaseToolShader& ToolShaderSet::Collision()
{
    return CreatedOnce(m_collision, "solidCollisionCheckUnified.comp");
}

BaseToolShader& ToolShaderSet::TurningXY()
{
    return CreatedOnce(m_turningXY, "turningXY.comp");
}

TurningToolZShader& ToolShaderSet::TurningZ()
{
    return CreatedOnce(m_turningZ);
}

} // namespace Ostrel
