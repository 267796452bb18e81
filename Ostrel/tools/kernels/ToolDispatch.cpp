// Setting up and running the kernels of a GPU tool.

#include "Ostrel/tools/GPUTool.h"
#include "Ostrel/tools/kernels/ToolShaders.h"
#include "Quarrix/Source/gl/LoopBudget.h"
#include "Quarrix/Source/gl/SSBO.h"
#include "Quarrix/Source/gl/UBO.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace Ostrel
{
namespace
{

constexpr GLuint kCutterProfileBinding = 8;
constexpr GLuint kHullBinding = 9;
constexpr GLuint kPartProfileBinding = 10;
constexpr GLuint kProfileHeightsBinding = 11;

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

/// How many times a kernel goes through the sweeps of a line to carve all the spans that a revolved profile may leave
/// on it: it holds four at a time, and a line along the axis may pass through each crest of a toothed profile apart.
float SpanRounds(const GPUTool::ToolDataUBO& profile)
{
    constexpr float kSpansPerRound = 4; // As the span set in SpanSet.glsl holds.
    const auto sides = std::span(profile.entries).first(profile.sideCount);
    float crests = 0;
    for (size_t i = 1; i + 1 < sides.size(); ++i)
        crests += sides[i].end.x > sides[i - 1].end.x && sides[i].end.x > sides[i + 1].end.x ? 1.0f : 0.0f;
    return std::ceil((crests + 1.0f) / kSpansPerRound);
}

/// Whether the heights of a revolved profile about its own axis only rise from its start, so that a kernel may find
/// the entries at a height by halving their ends, and pass over the chords that leave the height, for no hook can
/// follow them. An arc rises evenly when it keeps to one side of its centre. GLSL twin: MayPassHeights in
/// ProfileSlabs.glsl.
bool RisesEvenly(const GPUTool& tool)
{
    const glm::vec2 axis = tool.RevolveAxis();
    const auto height = [&](glm::vec2 point) { return glm::dot(point, axis); };
    const auto across = [&](glm::vec2 point) { return point.x * axis.y - point.y * axis.x; };
    glm::vec2 from = tool.profile.start;
    for (const GPUTool::ProfileEntry& entry : std::span(tool.profile.entries).first(tool.profile.sideCount))
    {
        const float centre = across(entry.centre);
        if (height(entry.end) < height(from) ||
            (entry.IsArc() && (across(from) - centre) * (across(entry.end) - centre) < 0.0f))
            return false;
        from = entry.end;
    }
    return true;
}

/// The height about the profile's own axis of a point of its plane, in the tool's units.
float HeightAbout(glm::vec2 axis, glm::vec2 point)
{
    return glm::dot(point, axis);
}

/// For each entry of a revolved profile, in the tool's units about its own axis: in x the greatest height of the
/// profile up to the entry's end, and in y the least from the entry's start on. Both only rise from entry to entry, so
/// a kernel finds by halving the entries that a window of heights [lo, hi] needs: those from the first whose greatest
/// reaches lo to the last before the first whose least passes hi; every chord outside them lies wholly below lo or
/// above hi. An arc that passes its centre's height on the way reaches beyond its ends, by at most half its chord.
/// GLSL twin: ProfileHeights in customMill.comp; MayPassHeights in ProfileSlabs.glsl.
struct ProfileHeightsUBO
{
    std::array<glm::vec4, GPUTool::ToolDataUBO::kCapacity> entries{};
};

ProfileHeightsUBO MakeProfileHeights(const GPUTool& tool)
{
    const glm::vec2 axis = tool.RevolveAxis();
    const auto across = [&](glm::vec2 point) { return point.x * axis.y - point.y * axis.x; };
    const auto sides = std::span(tool.profile.entries).first(tool.profile.sideCount);
    ProfileHeightsUBO heights;
    glm::vec2 from = tool.profile.start;
    float most = -std::numeric_limits<float>::max();
    for (size_t i = 0; i < sides.size(); ++i)
    {
        const GPUTool::ProfileEntry& entry = sides[i];
        const float centre = across(entry.centre);
        const bool turnsBack = entry.IsArc() && (across(from) - centre) * (across(entry.end) - centre) < 0.0f;
        const float overshoot = turnsBack ? 0.5f * (std::abs(across(entry.end) - across(from)) +
                                                    std::abs(HeightAbout(axis, entry.end) - HeightAbout(axis, from)))
                                          : 0.0f;
        const float start = HeightAbout(axis, from);
        const float end = HeightAbout(axis, entry.end);
        most = std::max({most, start + overshoot, end + overshoot});
        heights.entries[i] = {most, std::min(start, end) - overshoot, 0.0f, 0.0f};
        from = entry.end;
    }
    for (size_t i = sides.size(); i-- > 1;)
        heights.entries[i - 1].y = std::min(heights.entries[i - 1].y, heights.entries[i].y);
    return heights;
}

/// The chords in which a kernel walks a tool's outline: one for each straight entry, and for an arc as many as its
/// radius asks (see ChordAngle in ToolProfile.glsl). Entries of `sides` and the bull nose's corner are counted.
float ChordsOf(const GPUTool& tool, const PassUniforms& pass, std::uint32_t sides)
{
    constexpr float kChordsPerRootOfRadius = 7; // Of a quarter circle, in cells.
    const auto chordsOf = [&](float radius)
    { return kChordsPerRootOfRadius * std::sqrt(radius * pass.cellsPerLength); };
    float chords = tool.kind == ToolKind::BullNose ? chordsOf(tool.radius) : 0.0f;
    for (const GPUTool::ProfileEntry& entry : std::span(tool.profile.entries).first(sides))
        chords += 1.0f + (entry.IsArc() ? chordsOf(glm::distance(entry.end, entry.centre)) : 0.0f);
    return chords;
}

/// How a line of a custom revolved cutter is taken, round by round and by how many dispatches. GLSL twin:
/// customMill.comp.
struct LineWork
{
    float spanWindow = 0;    ///< In cells: the heights of the tool that one round takes, or 0 for all of them.
    std::uint32_t parts = 1; ///< The dispatches into which each line is shared.
    bool rises = true;       ///< Whether the profile's heights only rise, so that a window's walk may skip chords.
};

/// A toothed profile leaves many spans on a line along its axis, and the kernel then takes the line in windows of a
/// few teeth each. An invocation may run some 65,535 loop iterations on some drivers; a line may take up to 64 sweeps
/// of each of three steps of a turning move, or of three feeds of a hooked profile, in each round, and a sweep halves
/// its way to its window's entries and walks those that its heights need, which are about as many again as the window
/// holds. A profile that rises skips the chords of an arc that leave the heights; one that does not walks every chord
/// from the tooth at which its window begins, and on through a hook that its window ends in. Where that is too much
/// for one, several take a line.
LineWork LineWorkOf(const GPUTool& tool, const PassUniforms& pass)
{
    constexpr float kMostSweeps = 64;           // As the chain of RevolvedMotion.glsl has.
    constexpr float kIterationsPerLine = 20000; // Under a third of the limit, for lines that meet the teeth unevenly.
    constexpr float kStepsJoined = 2;           // The steps or feeds that each sweeps besides its own.
    constexpr float kToothEnds = 8;             // Entries walked back to a tooth's side and on through a hook.
    const float rounds = SpanRounds(tool.profile);
    if (tool.kind != ToolKind::Custom || rounds < 2)
        return {};

    const GPUTool::Extent extent = tool.RevolvedExtent();
    const auto sides = static_cast<float>(tool.profile.sideCount);
    const bool rises = RisesEvenly(tool);
    const float perSweep =
        rises ? 2 * sides + rounds * std::log2(sides)
              : 2 * ChordsOf(tool, pass, tool.profile.sideCount) + rounds * (2 * std::log2(sides) + kToothEnds);
    return {(extent.highest - extent.lowest) * pass.cellsPerLength / rounds,
            static_cast<std::uint32_t>(std::ceil((1 + kStepsJoined) * kMostSweeps * perSweep / kIterationsPerLine)),
            rises};
}

/// As many as is safe: some drivers end an invocation after 65,535 loop iterations, and a line may take up to 64 sweeps
/// of a few iterations for each chord of the profile that the kernel reads. Some kernels cost `costPerChord` times as
/// much for each chord.
std::uint32_t LinesPerInvocation(const GPUTool& tool, const PassUniforms& pass, bool readsProfile,
                                 float costPerChord = 1.0f)
{
    constexpr float kMostLines = 16;
    constexpr float kChordsPerInvocation = 400;
    if (tool.kind == ToolKind::Closed || pass.split > 0)
        return 1;

    const float chords = 1.0f + ChordsOf(tool, pass, readsProfile ? tool.profile.sideCount : 0);
    return std::bit_floor(
        static_cast<std::uint32_t>(std::clamp(kChordsPerInvocation / (chords * costPerChord), 1.0f, kMostLines)));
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
    // A turning prism sweeps up to 32 pieces of its move and as many of the move before it, and stands in the pose
    // between each two; each piece goes round the outline for its pose, its sides and the looks along both its faces.
    // Measured: a fork of 8 corners that tilts in place takes up to 12,000 iterations a line, and at this cost an
    // invocation takes two lines, which keeps it under half the limit.
    constexpr float kPrismCostPerChord = 16;
    program.Set("ToolColorIndex", colorIndex);
    const float costPerChord = turning ? 1.0f : asOutline ? kPrismCostPerChord : SpanRounds(tool.profile);
    shader.SetPassUniforms(pass, LinesPerInvocation(tool, pass, asOutline || !tool.IsStandardShape(), costPerChord));
}

/// Returns the dispatches that share each line.
std::uint32_t PrepareLineWork(const BaseToolShader& shader, const GPUTool& tool, const PassUniforms& pass)
{
    const LineWork work = LineWorkOf(tool, pass);
    shader.Program()
        .Set("SpanWindow", work.spanWindow)
        .Set("ProfileRises", work.rises ? 1u : 0u)
        .Set("LinePart", 0u)
        .Set("LineParts", work.parts)
        .Set("RunFirstElement", pass.runFirstElement);
    return work.parts;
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
    m_lineParts = 1;
    m_lineShares = pass.LineShares();
    m_movePieces = pass.MovePieces();
    if (!m_prepared)
        return;

    buffers.loopBudget.Bind();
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
    {
        PrepareCutter(shaders.ShaderOf(kind), *this, pass, colorIndex, kind == ToolKind::NonRevolved);
        if (kind == ToolKind::Custom)
        {
            BindBlock(m_profileHeightsBuffer, MakeProfileHeights(*this), kProfileHeightsBinding);
            m_lineParts = PrepareLineWork(shaders.ShaderOf(kind), *this, pass);
        }
    }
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
    if (!m_prepared)
        return;
    const BaseToolShader& shader = shaders.ShaderOf(kind);
    shader.Program().Set("LineShares", m_lineShares).Set("MovePieces", m_movePieces);
    for (std::uint32_t share = 0; share < m_lineShares; ++share)
        for (std::uint32_t piece = 0; piece < m_movePieces; ++piece)
        {
            shader.Program().Set("LineShare", share).Set("MovePiece", piece);
            for (std::uint32_t part = 0; part < m_lineParts; ++part)
            {
                if (m_lineParts > 1)
                    shader.Program().Set("LinePart", part);
                DispatchUnits(shader, firstUnit, endUnit, extra);
            }
        }
}

void GPUTool::DispatchTurning(ToolShaderSet& shaders, std::uint32_t firstUnit, std::uint32_t endUnit,
                              std::uint32_t firstElement, std::uint32_t endElement, const ExtraElement* extra) const
{
    if (!m_prepared)
        return;
    for (const BaseToolShader* shader : {static_cast<const BaseToolShader*>(&shaders.TurningXY()),
                                         static_cast<const BaseToolShader*>(&shaders.TurningZ())})
        shader->Program().Set("LineShares", m_lineShares);
    for (std::uint32_t share = 0; share < m_lineShares; ++share)
    {
        shaders.TurningXY().Program().Set("LineShare", share);
        shaders.TurningZ().Program().Set("LineShare", share);
        DispatchUnits(shaders.TurningXY(), firstUnit, endUnit, extra);
        shaders.TurningZ().DispatchTurningSymmetric(firstElement, endElement, extra);
    }
}

} // namespace Ostrel
