/*
 * Turns a snapshot of inputs into a stock model, either from turning profiles or by extracting the
 * field's surface and refining it, and makes comparison maps of such a model. Both kinds of job
 * first run `PrepareInputs`, which brings the enhancement and turning states up to date and
 * remembers what they hold. The field's surface is tracked apart from that and may be extracted
 * ahead of the step that uses it up. In a step, deviations from the part come last, as they are
 * written into the finished vertices.
 */
#include "Quarrix/Source/engine/EnginePipelines.h"

#include "Quarrix/Source/compare/LucidraCompare.h"
#include "Quarrix/Source/compute/ScopedGpuTimer.h"
#include "Quarrix/Source/refine/ComputeStockModel.h"
#include "Quarrix/Source/refine/MarchingCubesExtractor.h"
#include "Quarrix/Source/refine/MeshSimplifier.h"
#include "Quarrix/Source/turning/MeshProfile.h"

#include <utility>

namespace Qrx
{
namespace
{
/// In cells: shorter edges of a fresh surface are collapsed.
constexpr float kSliverSize = 1.0f / 6.0f;
/// In cells: vertices nearer to the part than this are measured against its triangles, those farther away through
/// its distance field.
constexpr float kDeviationSearchCells = 5.0f;

TurningState MakeTurningState(const EngineStock& stock)
{
    const auto* mesh = std::get_if<PlacedMesh>(&stock.shape);
    if (stock.exactProfile)
        return TurningState(*stock.exactProfile, mesh != nullptr);
    // A mesh without an exact profile is represented by the profile of its bounds; any other such
    // stock gets an empty state.
    return mesh ? TurningState(GetMeshBoundsProfile(mesh->View(), mesh->transform)) : TurningState();
}

TurningJob MakeTurningJob(const EngineInputs& inputs)
{
    std::vector<PolygonSet> sections;
    for (const Tools::Tool& tool : inputs.tools->OutlineTools())
    {
        std::vector<glm::vec4> segments;
        for (const Tools::Tool::Segment& segment : tool.profile.Segments())
            segments.emplace_back(segment.end, segment.center);
        sections.push_back(MakeTurningSection(MakeToolOutline(tool.profile.start, segments), tool.revolved));
    }
    return {.elements = *inputs.elements,
            .links = inputs.tools->Links(),
            .toolSections = std::move(sections),
            .cuttingKinds = inputs.types.valid,
            .collisionKinds = inputs.types.collision,
            .element = inputs.position.element,
            .fraction = inputs.position.fraction};
}
} // namespace

void EnginePipelines::ExtractField(const EngineInputs& inputs)
{
    // A field that still lives cannot share its address with another.
    if (m_fieldOfSurface.lock() == inputs.field)
        return;

    const ScopedGpuTimer timer("Extract");
    // Cleared before the work and set after it, so an exception in between leaves no half-made
    // surface marked as that of the field.
    m_fieldOfSurface.reset();
    m_surface =
        MarchingCubesExtractor::Extract(inputs.field->cubeWords, inputs.field->cellCounts, inputs.field->gridToWorld);
    // With cells of 0.6, edges shorter than 0.1 are collapsed.
    MeshSimplifier::SimplifyThreshold(m_surface, kSliverSize * inputs.cellSize);
    m_fieldOfSurface = inputs.field;
}

/// Hands over only what has changed. Should that fail halfway, the next call hands over everything.
void EnginePipelines::PrepareInputs(const EngineInputs& inputs)
{
    const std::optional<EngineInputs> held = std::exchange(m_prepared, std::nullopt);
    const bool newToolpath = !held || held->elements != inputs.elements || held->tools != inputs.tools;
    const bool newStock = !held || held->stock != inputs.stock;

    if (newToolpath)
        m_enhancement.SetToolpath(*inputs.elements, *inputs.tools);
    // `newStock` is true when nothing is held, so `held` is not read while empty.
    if (newStock || held->intersection != inputs.intersection)
        m_enhancement.SetInitialStock(inputs.stock->shape, inputs.intersection);
    // A change of position alone does not get here, so the turning state lives on from step to
    // step along one toolpath.
    if (newToolpath || newStock || held->types != inputs.types)
        m_turning = MakeTurningState(*inputs.stock);

    m_enhancement.SetParameters(inputs.types, inputs.cellSize);
    m_enhancement.SetToolpathPosition(inputs.position);
    m_enhancement.SetElementColors(*inputs.colors);
    // Needed only where turning links are mixed with others. It comes after `m_turning` may have
    // been remade, because the profile is computed from that state.
    if (inputs.tools->AnyTurningLink() && inputs.tools->AnyNonTurningLink())
        m_enhancement.ApplyTurnedMaterialProfile(m_turning.GetTurnedmaterialProfile(MakeTurningJob(inputs)));
    // Recorded only once everything has been handed over. The field is left out, since
    // `ExtractField` detects a new one by itself.
    m_prepared = inputs.WithoutField();
}

// A turning step needs no field. Any other step takes the surface of the field, and without an
// initial stock returns it as extracted, with neither refinement nor deviations.
std::optional<EnginePipelines::Model> EnginePipelines::Step(const EngineInputs& inputs,
                                                            const std::function<void(int)>& progress,
                                                            const std::function<bool()>& keepGoing)
{
    PrepareInputs(inputs);
    std::optional<Model> model;
    if (inputs.IsTurning())
        model = TurningStep(inputs);
    else
    {
        ExtractField(inputs);
        // The mark must go before the surface is moved out, or the next call would take the
        // emptied `m_surface` for that of this field.
        m_fieldOfSurface.reset();
        StockSurface surface = std::exchange(m_surface, {});
        if (surface.IsEmpty())
            return std::nullopt;
        if (std::holds_alternative<std::monostate>(inputs.stock->shape))
            return ReadBackStockSurface(surface);

        model = ComputeStockModel(m_enhancement, surface,
                                  {.tolerance = inputs.cellSize,
                                   .rounds = static_cast<int32_t>(inputs.refinementRounds),
                                   .compare = inputs.compare.active,
                                   .debugLines = inputs.showNormals ? &m_debugLines : nullptr,
                                   .progress = progress,
                                   .keepGoing = keepGoing});
    }
    // A stopped job yields nothing rather than a model in which only some vertices carry
    // deviations.
    if (model && !WriteDeviations(inputs, *model, keepGoing))
        return std::nullopt;
    return model;
}

EnginePipelines::Model EnginePipelines::TurningStep(const EngineInputs& inputs)
{
    const auto colorOf = [&](uint32_t element) { return inputs.colors->ColorOfElement(element); };
    TurningState::CellSize cellSize;
    // Left unset while the comparison is off; with it on, the cell size comes from the rule for a
    // distance field of the given dimensions.
    if (inputs.compare.active)
        cellSize = [](const glm::dvec3& size) { return DistanceFieldCellSize(size.x, size.y, size.z); };
    return m_turning.ComputeTurnedStockModel(MakeTurningJob(inputs), colorOf, cellSize);
}

/// False when `keepGoing` stopped the work halfway.
bool EnginePipelines::WriteDeviations(const EngineInputs& inputs, Model& model, const std::function<bool()>& keepGoing)
{
    // The part is asked for last, so it is not touched when there is nothing to measure. Returning
    // true here means "not stopped"; the vertices stay as they are.
    if (!inputs.compare.active || model.vertices.empty() || !m_target.Use(inputs.part))
        return true;

    const ScopedGpuTimer timer("Deviations");
    // The vertices go to a GPU buffer, are changed there and are read back. With cells of 0.2 the
    // search distance is 5 * 0.2 = 1.
    SSBO vertices(model.vertices);
    if (!m_target.WriteDeviations(vertices, inputs.cellSize * kDeviationSearchCells, keepGoing))
        return false;
    vertices.GetData(model.vertices);
    return true;
}

QRX_API::LucidraMaps EnginePipelines::CompareStep(const EngineInputs& inputs, const Model& model,
                                                  const LucidraViewRecord& view)
{
    // Before any view is handed over there is nothing to see.
    if (view.camera.width == 0 || view.camera.height == 0)
        return {};
    const ScopedGpuTimer timer("Lucidra");
    PrepareInputs(inputs);
    // Stays empty when the comparison is off or the part cannot be used. The lambda refers to
    // `inputs`, so it must not outlive this call.
    DeviationPass deviation;
    if (inputs.compare.active && m_target.Use(inputs.part))
        deviation = [&](SSBO& points, uint32_t)
        { m_target.WriteDeviations(points, inputs.cellSize * kDeviationSearchCells); };
    return LucidraCompare(
        m_enhancement,
        {.model = model, .view = view, .compare = inputs.compare, .cellSize = inputs.cellSize, .deviation = deviation});
}
} // namespace Qrx
