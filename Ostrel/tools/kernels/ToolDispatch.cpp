// Setting up and running the kernels of a GPU tool.

#include "Ostrel/tools/GPUTool.h"
#include "Ostrel/tools/kernels/ToolShaders.h"
#include "Quarrix/Source/gl/SSBO.h"
#include "Quarrix/Source/gl/UBO.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace Ostrel
{
namespace
{

constexpr GLuint kCutterProfileBinding = 8;
constexpr GLuint kHullBinding = 9;
constexpr GLuint kPartProfileBinding = 10;

/// A block is uploaded once, when it is first needed.
template <class Block>
void BindBlock(std::unique_ptr<Qrx::UBO>& buffer, const Block& block, GLuint binding)
{
    if (!buffer)
    {
        buffer = std::make_unique<Qrx::UBO>();
        buffer->SetDataRaw(block);
    }
    buffer->BindShaderLayout(binding);
}

void BindInOrder(std::initializer_list<const Qrx::SSBO*> buffers, GLuint firstBinding)
{
    for (const Qrx::SSBO* buffer : buffers)
        buffer->BindShaderLayout(firstBinding++);
}

/// Which of an element's four contact bits is the part's.
std::uint32_t HolderBit(PartIndex part)
{
    switch (part)
    {
    case PartIndex::Shaft: return 1;
    case PartIndex::Shoulder: return 2;
    case PartIndex::Spindle: return 3;
    default: return 0;
    }
}

/// As many as is safe: some drivers end an invocation after 65,535 loop iterations, and a line may take up to 64 sweeps
/// of a few iterations for each chord of the profile that the kernel reads.
std::uint32_t LinesPerInvocation(const GPUTool& tool, const PassUniforms& pass, bool readsProfile)
{
    constexpr float kMostLines = 16;
    constexpr float kChordsPerInvocation = 400;
    constexpr float kChordsPerRootOfRadius = 7; // Of a quarter circle, in cells; see ChordAngle in ToolProfile.glsl.
    if (tool.kind == ToolKind::Closed)
        return 1;

    const auto chordsOf = [&](float radius)
    { return kChordsPerRootOfRadius * std::sqrt(radius * pass.cellsPerLength); };
    float chords = 1.0f + (tool.kind == ToolKind::BullNose ? chordsOf(tool.radius) : 0.0f);
    const std::uint32_t sides = readsProfile ? tool.profile.sideCount : 0;
    for (const GPUTool::ProfileEntry& entry : std::span(tool.profile.entries).first(sides))
        chords += 1.0f + (entry.IsArc() ? chordsOf(glm::distance(entry.end, entry.centre)) : 0.0f);
    return std::bit_floor(static_cast<std::uint32_t>(std::clamp(kChordsPerInvocation / chords, 1.0f, kMostLines)));
}

void SetRevolvedUniforms(const ShaderProgram& program, const GPUTool& tool)
{
    // A profile is cut about its own axis, in whose frame the kernel reads it.
    const GPUTool::Extent extent = tool.RevolvedExtent();
    program.Set("ToolLength", extent.highest)
        .Set("ToolOffset", extent.lowest)
        .Set("ToolWidestRadius", extent.radius)
        .Set("ToolRevolveAxis", tool.RevolveAxis())
        .Set("ToolRadius", tool.radius)
        .Set("BallRadius", tool.radius)
        .Set("PipeRadius", tool.radius)
        .Set("BaseRadius", tool.baseRadius);
}

void PrepareCutter(BaseToolShader& shader, const GPUTool& tool, const PassUniforms& pass, std::uint32_t colorIndex,
                   bool asOutline, bool turning = false)
{
    const ShaderProgram& program = shader.Program();
    if (asOutline)
    {
        const auto [low, high] = turning ? tool.TurningBounds() : std::pair(tool.profileMin, tool.profileMax);
        program.Set("ToolOffset", low)
            .Set("ToolDimension", high - low)
            .Set("ToolExtrusion", tool.extrusion)
            .Set("MirrorImage", turning && tool.TurnsMirrorImage())
            .Set("StockMin", pass.stockBounds.min)
            .Set("StockMax", pass.stockBounds.max);
    }
    else
        SetRevolvedUniforms(program, tool);
    program.Set("ToolColorIndex", colorIndex);
    shader.SetPassUniforms(pass, LinesPerInvocation(tool, pass, asOutline || !tool.IsStandardShape()));
}

void DispatchUnits(const BaseToolShader& shader, std::uint32_t firstUnit, std::uint32_t endUnit,
                   const ExtraElement* extra)
{
    if (extra)
        shader.SetExtraElementUniforms(*extra);
    shader.Dispatch(firstUnit, endUnit, extra ? extra->units : 0);
}

} // namespace

bool GPUTool::TakesPartIn(bool turning, ProximityMode mode) const
{
    if (!valid || kind == ToolKind::NonRevolvedPart)
        return false;
    if (partIndex == PartIndex::Cutter)
        return !turning || profile.pointCount > 0;
    return mode != ProximityMode::VariantA || hasVariants;
}

void GPUTool::PrepareShader(ToolShaderSet& shaders, const PassBuffers& buffers, const PassUniforms& pass,
                            std::uint32_t colorIndex, bool turning, ProximityMode mode)
{
    m_prepared = TakesPartIn(turning, mode);
    if (!m_prepared)
        return;

    BindInOrder({&buffers.workPrefix, &buffers.elements, &buffers.points, &buffers.occupancy}, 0);
    if (partIndex != PartIndex::Cutter)
    {
        BindInOrder({&buffers.contactBits, &buffers.contactRanges, &buffers.nearBits}, 4);
        PrepareCollision(shaders, pass, mode);
        return;
    }

    BindInOrder({&buffers.cutBits}, 4);
    BindBlock(m_profileBuffer, profile, kCutterProfileBinding);
    if (turning)
    {
        PrepareCutter(shaders.TurningXY(), *this, pass, colorIndex, true, true);
        PrepareCutter(shaders.TurningZ(), *this, pass, colorIndex, true, true);
        shaders.TurningZ().SetSymmetry(pass);
    }
    else
        PrepareCutter(shaders.ShaderOf(kind), *this, pass, colorIndex, kind == ToolKind::NonRevolved);
}

void GPUTool::PrepareCollision(ToolShaderSet& shaders, const PassUniforms& pass, ProximityMode mode)
{
    if (hasVariants && mode >= ProximityMode::Contact)
        BindBlock(m_variantBuffer, variantB, kPartProfileBinding);
    else
        BindBlock(m_profileBuffer, hasVariants ? variantA : profile, kPartProfileBinding);
    BindBlock(m_hullBuffer, hull, kHullBinding);

    const auto collisionMode = static_cast<std::uint32_t>(kind) - static_cast<std::uint32_t>(ToolKind::ConvexPart) + 1;
    BaseToolShader& shader = shaders.Collision();
    SetRevolvedUniforms(shader.Program(), *this);
    shader.Program()
        .Set("HolderBit", HolderBit(partIndex))
        .Set("CollisionMode", collisionMode)
        .Set("ProximityMode", static_cast<std::uint32_t>(mode));
    shader.SetPassUniforms(pass, LinesPerInvocation(*this, pass, true));
}

void GPUTool::DispatchCut(ToolShaderSet& shaders, std::uint32_t firstUnit, std::uint32_t endUnit,
                          const ExtraElement* extra) const
{
    if (m_prepared)
        DispatchUnits(shaders.ShaderOf(kind), firstUnit, endUnit, extra);
}

void GPUTool::DispatchTurning(ToolShaderSet& shaders, std::uint32_t firstUnit, std::uint32_t endUnit,
                              std::uint32_t firstElement, std::uint32_t endElement, const ExtraElement* extra) const
{
    if (!m_prepared)
        return;
    DispatchUnits(shaders.TurningXY(), firstUnit, endUnit, extra);
    shaders.TurningZ().DispatchTurningSymmetric(firstElement, endElement, extra);
}

} // namespace Ostrel
