// The inputs of a stock record. StockSimulationCut.cpp has its frame step, StockSimulationResults.cpp what comes of it.

#include "Ostrel/stock/StockSimulation.h"

#include "Ostrel/host/ColorTheme.h"
#include "Ostrel/stock/EngineAdapters.h"
#include "Ostrel/stock/EngineLink.h"
#include "Ostrel/stock/StockMeshBuilder.h"
#include "Ostrel/stock/cut/CutJobs.h"
#include "Ostrel/stock/field/PartField.h"
#include "Ostrel/stock/field/StockFieldFactory.h"

#include <utility>

namespace Ostrel
{
namespace
{

using QRX_API::Toolpath::ElementKind;

// The two colour modes that `SendColorsToEngine` chooses between; `initialBlockDistinct` selects
// the first.
constexpr std::uint32_t kInitialColor = 0;
constexpr std::uint32_t kPlainCutColor = 2;

// One bit for each kind, so a kind with the value 3 gives 1 << 3 = 8. An excluded kind gives 0,
// which lets callers join conditional kinds with | and no branches.
constexpr std::int32_t MaskOf(ElementKind kind, bool included = true)
{
    return included ? 1 << static_cast<int>(kind) : 0;
}

/// The maximal runs of elements whose kinds are in the mask.
std::vector<ElementRange> RunsOfKinds(std::span<const QRX_API::Toolpath::LinearElement> elements, std::int32_t mask)
{
    // Ranges are half open. Matches at 2, 3 and 5 give {2, 4} and {5, 6}: element 3 equals the end
    // of the last run and extends it, while 5 does not and opens a new one.
    std::vector<ElementRange> runs;
    for (std::uint32_t i = 0; i < elements.size(); ++i)
    {
        if ((MaskOf(elements[i].Kind()) & mask) == 0)
            continue;
        if (runs.empty() || runs.back().end != i)
            runs.push_back({i, i});
        ++runs.back().end;
    }
    return runs;
}

} // namespace

// Members are initialised in the order of their declaration, so `m_link` must stay declared before
// `m_builder`, which takes its raw pointer. That pointer is null without an engine.
StockSimulation::StockSimulation(bool createEngine)
    : m_factory(std::make_unique<StockFieldFactory>()), m_cut(std::make_unique<CutJobs>()),
      m_link(createEngine ? std::make_unique<EngineLink>(CurrentTheme().stockColors) : nullptr),
      m_builder(std::make_unique<StockMeshBuilder>(m_link.get()))
{
}

StockSimulation::~StockSimulation()
{
    // Destroying a `std::thread` that is still joinable terminates the program, so the comparison
    // thread has to be finished before the members go.
    FinishLucidraRun();
}

// Const methods get a job that they can change, because constness does not reach through the
// `m_cut` pointer.
ToolpathCut& StockSimulation::ToolpathJob() const
{
    return m_cut->ToolpathJob();
}

// ---- The job

void StockSimulation::SetTools(const std::vector<ToolRecord>& tools, bool allParts)
{
    ToolpathJob().SetTools(tools, allParts);
    m_finalVolume.reset();
    if (!m_link)
        return;

    // The profiles come from the cutters that the job has just built, one for each and in the same
    // order, so this must follow the job's own `SetTools`.
    std::vector<QRX_API::ToolProfileRecord> profiles;
    for (const GPUTool& cutter : ToolpathJob().Cutters())
        profiles.push_back(MakeToolProfileRecord(cutter));
    QRX_API::SetTools(m_link->Handle(), profiles);
}

void StockSimulation::SetToolpath(std::shared_ptr<const Toolpath::GPUToolpath> toolpath)
{
    ToolpathJob().SetToolpath(std::move(toolpath));
    m_finalVolume.reset();
    if (!m_link)
        return;
    m_link->SetToolpathElements(ToolpathJob().Elements());

    // The engine keeps a request past the start of a toolpath until that toolpath comes, and an empty one never does.
    if (ToolpathJob().Elements().empty())
        m_builder->WithdrawEngineRequests();
}

void StockSimulation::SetToolLinks(const std::vector<std::uint16_t>& toolIndices, const std::vector<bool>& turningBits,
                                   std::vector<std::uint8_t> colorSlots)
{
    if (!ToolpathJob().SetToolLinks(toolIndices, turningBits, std::move(colorSlots)))
        return;

    // `Recalculate` does not rebuild tracks, unlike `Invalidate`, so the new links need it done
    // here first.
    ToolpathJob().RebuildTracks(MakePassUniforms());
    if (m_link)
        QRX_API::SetToolLinks(m_link->Handle(), ToolpathJob().Links());
    SendColorsToEngine();
    // With both the cut and the target at the start there is no cut to undo, and only the element
    // types must be sent. Otherwise `Recalculate` sends them itself, after it has put the position
    // back to the start.
    if (ToolpathJob().Position() != ToolpathPosition{} || m_target != ToolpathPosition{})
        Recalculate();
    else
        SendElementTypesToEngine();
}

bool StockSimulation::AreLinksValid() const
{
    return ToolpathJob().AreLinksValid();
}

void StockSimulation::SetOperationBoundaries(std::vector<std::uint32_t> boundaries)
{
    ToolpathJob().SetOperationBoundaries(std::move(boundaries));
    SendColorsToEngine();
}

void StockSimulation::SetRemovalSettings(const StockRemovalSettings& settings)
{
    // The field's passes read the settings anew each frame. The engine's element types, if held
    // back below, go out with the next `Recalculate`.
    m_settings = settings;
    SendColorsToEngine();

    // The engine applies these to the whole toolpath, so it agrees with the field only if nothing is cut yet.
    if (ToolpathJob().Position() == ToolpathPosition{})
        SendElementTypesToEngine();
}

void StockSimulation::SetToolPartOptions(bool reportSpindleStoppedMoves, bool reportRapidMoves)
{
    m_reportSpindleStoppedMoves = reportSpindleStoppedMoves;
    m_reportRapidMoves = reportRapidMoves;
}

bool StockSimulation::SetRefinementIterations(std::uint32_t rounds)
{
    std::uint32_t current = 0;
    // The order of the tests matters: without an engine, after a failed read or with an equal
    // value, nothing is written and the result is false.
    return m_link && QRX_API::GetParameter(m_link->Handle(), QRX_API::kRefinementRounds, &current) &&
           current != rounds &&
           QRX_API::SetParameter(m_link->Handle(), QRX_API::kRefinementRounds, static_cast<std::int32_t>(rounds));
}

// The runs depend on links, boundaries and settings together, so a change to one of them sends
// them all. Without an engine this does nothing, so callers need no test of their own.
void StockSimulation::SendColorsToEngine() const
{
    if (!m_link)
        return;
    m_link->SetColorMode(m_settings.initialBlockDistinct ? kInitialColor : kPlainCutColor);
    m_link->SetToolRuns(ToolpathJob().Links(), ToolpathJob().ColorSlots(), ToolpathJob().ElementCount(),
                        m_settings.colorByTool, m_settings.colorByOperation);
    m_link->SetOperationRuns(ToolpathJob().OperationBoundaries(), false, m_settings.colorByOperation);
}

/// The engine must take the same elements for cuts as the field does.
void StockSimulation::SendElementTypesToEngine() const
{
    constexpr std::int32_t kAllTypes = 0xFFFFFF;
    if (!m_link)
        return;

    const StoppedSpindleMode stopped = m_settings.stoppedSpindleMode;
    // Jumps and non-cutting moves never cut. A rapid is either idle or highlighted, never both.
    // With rapids applied and stopped spindles ignored, for example, rapids cut and are
    // highlighted, while stopped moves join the idle kinds. A stopped mode other than `Ignore` and
    // `CutAndHighlight` cuts without a highlight.
    const std::int32_t idle = MaskOf(ElementKind::Jump) | MaskOf(ElementKind::NonCutting) |
                              MaskOf(ElementKind::Rapid, !m_settings.applyRapidMoves) |
                              MaskOf(ElementKind::SpindleStopped, stopped == StoppedSpindleMode::Ignore);
    const std::int32_t highlighted =
        MaskOf(ElementKind::Rapid, m_settings.applyRapidMoves) |
        MaskOf(ElementKind::SpindleStopped, stopped == StoppedSpindleMode::CutAndHighlight);
    QRX_API::SetParameter(m_link->Handle(), QRX_API::kValidElementTypes, kAllTypes & ~idle);
    QRX_API::SetParameter(m_link->Handle(), QRX_API::kCollisionElementTypes,
                          highlighted | MaskOf(ElementKind::NonCutting));
    m_link->SetHighlightRanges(RunsOfKinds(ToolpathJob().Elements(), highlighted));
}

// ---- The stock

void StockSimulation::SetSetupTransform(const glm::mat4& transform)
{
    // The new value is stored before `OnGridChanged` runs, which reads it through `WantedGrid`.
    if (std::exchange(m_setupTransform, transform) != transform)
        OnGridChanged();
}

void StockSimulation::SetGrid(glm::uvec3 cellCounts, float cellSize, const glm::mat4& gridFromStock,
                              const AABB& stockBox)
{
    // Field values sit on the corners of cells, so 10 cells along an axis need 11 points.
    const StockLattice lattice{cellCounts + 1u, cellSize, gridFromStock, stockBox.Transformed(gridFromStock)};
    if (std::exchange(m_lattice, lattice) == lattice)
        return;
    if (m_link)
        QRX_API::SetCellSize(m_link->Handle(), cellSize);
    OnGridChanged();
}

// Call it only after the new grid or transform is stored: `Invalidate` rebuilds the tracks from
// them. The part's field and the initial volume belong to the old grid and are given up; without a
// part nothing becomes stale.
void StockSimulation::OnGridChanged()
{
    m_partFieldStale = m_part != nullptr;
    m_partFieldSteps = 0;
    m_initialVolume.reset();
    Invalidate();
}

FieldGrid StockSimulation::WantedGrid() const
{
    // Read from right to left: toolpath to stock coordinates, then stock to grid. "World" here
    // means toolpath coordinates.
    const glm::mat4 gridFromWorld = m_lattice.gridFromStock * glm::inverse(m_setupTransform);
    return {m_lattice.pointCounts, gridFromWorld, gridFromWorld, m_lattice.cellSize};
}

AABB StockSimulation::GetGridBounds() const
{
    const FieldGrid grid = WantedGrid();
    // The grid's box runs from 0 to the cell counts in grid coordinates, and the inverse takes it
    // back to toolpath coordinates.
    return AABB{glm::vec3(0.0f), grid.CellCounts()}.Transformed(glm::inverse(grid.gridFromWorld));
}

PassUniforms StockSimulation::MakePassUniforms() const
{
    const FieldGrid grid = WantedGrid();
    return {.pointCounts = grid.pointCounts,
            .roundedCounts = grid.RoundedCounts(),
            .stockBounds = m_lattice.stockBounds,
            .gridFromWorld = grid.gridFromWorld,
            .cellsPerLength = grid.cellSize > 0.0f ? 1.0f / grid.cellSize : 1.0f,
            .applyRapidMoves = m_settings.applyRapidMoves,
            .reportRapidMoves = m_reportRapidMoves,
            .stoppedSpindleMode = static_cast<std::uint32_t>(m_settings.stoppedSpindleMode),
            .reportSpindleStoppedMoves = m_reportSpindleStoppedMoves};
}

void StockSimulation::SetCylinderStock(glm::vec3 start, glm::vec3 end, float radius, float innerRadius,
                                       const glm::mat4& placement)
{
    // The setup transform is multiplied in now and not updated later, which is why it has to be
    // set before the source.
    SetSource({StockSource::Cylinder{start, end, radius, innerRadius}, m_setupTransform * placement});
}

void StockSimulation::SetBoxStock(glm::vec3 min, glm::vec3 max, const glm::mat4& placement)
{
    SetSource({StockSource::Box{min, max}, m_setupTransform * placement});
}

void StockSimulation::SetMeshStock(std::shared_ptr<const GPUModel> model, const glm::mat4& placement)
{
    // A null model leaves the present source in place.
    if (model)
        SetSource({StockSource::Mesh{std::move(model)}, m_setupTransform * placement});
}

void StockSimulation::SetTriDexelStock(std::shared_ptr<const GPUTriDexel> dexels, const glm::mat4& placement)
{
    if (dexels)
        SetSource({StockSource::TriDexel{std::move(dexels)}, m_setupTransform * placement});
}

void StockSimulation::SetSource(StockSource source)
{
    // `m_source` is replaced before the comparison, so `SendSourceToEngine` below already reads
    // the new one. An equal source costs no new cut.
    if (std::exchange(m_source, source) == source)
        return;
    if (m_link)
        SendSourceToEngine();
    m_initialVolume.reset();
    // The tracks depend on the grid and settings, not on the source, so they need no rebuilding.
    Recalculate();
}

// Needs a link, which the caller has tested. A source that is no box, mesh or cylinder clears the
// engine's stock, so that an earlier shape does not remain.
void StockSimulation::SendSourceToEngine() const
{
    const QRX_API::EngineHandle engine = m_link->Handle();
    const glm::mat4& transform = m_source.transform;
    if (const auto* box = std::get_if<StockSource::Box>(&m_source.shape))
        QRX_API::SetBoxStock(engine, box->min, box->max, transform);
    else if (const auto* mesh = std::get_if<StockSource::Mesh>(&m_source.shape))
        SetEngineMeshStock(engine, *mesh->model, transform);
    else if (const auto* cylinder = std::get_if<StockSource::Cylinder>(&m_source.shape))
    {
        // The cylinder call takes no transform, so the end points are transformed here and the
        // radii are scaled by the mean length of the matrix's columns. A uniform scale of 2 turns
        // radius 5 into 10; column lengths 1, 1 and 4 also average 2, so under uneven scaling the
        // radius is only approximate.
        const glm::mat3 linear(transform);
        const float scale = (glm::length(linear[0]) + glm::length(linear[1]) + glm::length(linear[2])) / 3.0f;
        QRX_API::SetCylinderStock(engine, transform * glm::vec4(cylinder->start, 1.0f),
                                  transform * glm::vec4(cylinder->end, 1.0f), cylinder->radius * scale,
                                  cylinder->innerRadius * scale);
    }
    else
        QRX_API::ClearInitialStock(engine);
}

} // namespace Ostrel
