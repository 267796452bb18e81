// How a setup turns a stock description into the grids and sources of its two records.

#include "Ostrel/host/ErrorList.h"
#include "Ostrel/stock/SetupSimulation.h"
#include "Ostrel/stock/StockGrid.h"
#include "Ostrel/stock/StockMeshBuilder.h"
#include "Ostrel/stock/field/CubeRecord.h"
#include "Ostrel/stock/field/TADF.h"
#include "Quarrix/Source/gl/Context.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Ostrel
{
namespace
{

constexpr float kMinExtent = 1e-9f;
constexpr float kMinCellSize = 0.002f;
constexpr float kDefaultQuality = 0.5f;
constexpr double kFinalRecordCellCount = 8'000'000.0;
constexpr std::uint32_t kPadding = 2;
constexpr std::uint32_t kStlFilePadding = 4;
/// Each round halves the edges it splits. Beyond this many, the edges would be shorter than a 65,536th of a cell,
/// finer than single-precision positions resolve on a stock, while the surface goes on growing for every round asked.
constexpr std::uint32_t kMostRefinementRounds = 16;

bool HasVolume(const Qrx::AABB& box)
{
    const glm::vec3 size = box.Size();
    return glm::all(glm::greaterThanEqual(size, glm::vec3(kMinExtent))) && std::isfinite(size.x + size.y + size.z);
}

/// Whether a shader can address each buffer that the field of the grid needs: its point values, its occupancy bits,
/// and the cube records of the uncut stock, whose surface lies in no more cells than the six faces of the grid hold.
/// Decided from the largest storage block the driver promises, queried once for many grids. A trial allocation would
/// prove nothing: a driver that commits memory only when it is touched grants any size, and raises no error.
class FieldLimit
{
public:
    FieldLimit() : m_blockBytes(Qrx::MaxStorageBlockSize()) {}

    bool CanHold(const StockGrid& grid) const
    {
        FieldGrid field;
        field.pointCounts = grid.cellCounts + 1u;
        const glm::u64vec3 cells(grid.cellCounts);
        const std::uint64_t faceCells = 2 * (cells.x * cells.y + cells.y * cells.z + cells.x * cells.z);
        const std::uint64_t recordBytes = faceCells * kWordsPerCube * sizeof(std::uint32_t);
        return std::max({field.PointBytes(), field.OccupancyBytes(), recordBytes}) <= m_blockBytes;
    }

    /// The finest grid of at most about `cellCount` cells over the box that it can hold.
    StockGrid LargestGrid(const Qrx::AABB& box, double cellCount, std::uint32_t padding) const
    {
        return LargestStockGrid(box, cellCount, padding, [this](const StockGrid& grid) { return CanHold(grid); });
    }

private:
    std::uint64_t m_blockBytes;
};

/// The grid on which the dexels were made.
StockGrid DexelGrid(const StockDescription& stock)
{
    const glm::dmat4 stockFromWorld = glm::inverse(glm::dmat4(stock.setupPlacement * stock.stockPlacement));
    return {stock.sourceTransform * stockFromWorld, stock.dexels->cellSize, stock.dexels->pointCounts - 1u};
}

/// The part of the stock's box that is simulated, in stock coordinates.
Qrx::AABB SimulatedBox(const StockDescription& stock)
{
    if (!stock.intersection || stock.dexels)
        return stock.box;
    const Qrx::AABB region = stock.intersection->Transformed(glm::inverse(stock.setupPlacement * stock.stockPlacement));
    return {glm::max(stock.box.min, region.min), glm::min(stock.box.max, region.max)};
}

/// Whether the matrix and its inverse are finite in floats, as the grids compute with them.
bool IsInvertible(const glm::mat4& matrix)
{
    return IsFinite(matrix) && IsFinite(glm::inverse(matrix)) && std::isnormal(glm::determinant(matrix));
}

bool CanBuild(const StockDescription& stock)
{
    const glm::mat4 worldFromStock = stock.setupPlacement * stock.stockPlacement;
    if (!HasVolume(stock.box) || !std::isnormal(glm::determinant(worldFromStock)) ||
        !HasVolume(stock.box.Transformed(worldFromStock)))
        return false;
    // The grid maps the world through the inverse of the setup placement alone, which a stock placement that undoes
    // its scale does not mend.
    if (!IsInvertible(stock.setupPlacement) || !IsInvertible(stock.stockPlacement))
    {
        AddError("The setup and stock placements must each be invertible");
        return false;
    }
    if (!stock.dexels || FieldLimit().CanHold(DexelGrid(stock)))
        return true;
    AddError("The grid of the dexel stock is too large for the graphics device");
    return false;
}

} // namespace

struct SetupSimulation::StockGrids
{
    StockGrid current;
    StockGrid final;
};

void SetupSimulation::ApplyStockDescription(const StockDescription& description)
{
    if (!description.box.IsValid())
        return;

    // A fitted definition is resolved only now that it has its sizes.
    auto resolved = std::make_unique<StockDescription>(description.definition, &description);
    // A refused stock leaves the one before whole, so that the host reads back, and the session keeps, what is cut.
    StockDefinition previous = std::exchange(m_definition, description.definition);
    if (m_active && m_description->IsSameStock(*resolved))
    {
        if (m_definition.HasAbsoluteCellSize())
            m_definition.refinementRounds = previous.refinementRounds;
        return ApplyEngineSettings();
    }
    if (!CanBuild(*resolved))
    {
        m_definition = std::move(previous);
        return;
    }

    if (m_description)
        resolved->featureSize = m_description->featureSize;
    std::swap(m_description, resolved);
    // The grids are sized from the new definition, so it is in place while they are planned.
    const std::optional<StockGrids> grids = PlanGrids();
    if (!grids)
    {
        m_description = std::move(resolved);
        m_definition = std::move(previous);
        return;
    }
    Builder().ForgetRefinement();
    BuildStock(*grids);
}

void SetupSimulation::SetIntersection(const std::optional<Qrx::AABB>& region)
{
    if (m_description && std::exchange(m_description->intersection, region) != region && m_active)
        RebuildStock();
}

void SetupSimulation::SetQuality(float quality)
{
    if (!m_active || (m_definition.quality == quality && !m_definition.HasAbsoluteCellSize()))
        return;

    for (StockDefinition* definition : {&m_definition, &m_description->definition})
    {
        definition->quality = quality;
        if (definition->HasAbsoluteCellSize())
            definition->resolutionMode = ResolutionMode::Quality;
    }
    RebuildStock();
}

void SetupSimulation::RemoveStock()
{
    CancelCut();
    ForgetPlayback();
    Builder().ForgetRefinement();
    m_active = false;
    m_definition = {};
}

std::optional<SetupSimulation::StockGrids> SetupSimulation::PlanGrids()
{
    StockDescription& stock = *m_description;
    if (!HasVolume(SimulatedBox(stock)))
        stock.intersection.reset(); // It was chosen on another stock, and misses this one.

    const glm::mat4 worldFromStock = stock.setupPlacement * stock.stockPlacement;
    const std::uint32_t padding = stock.kind == ResolvedStockKind::StlFile ? kStlFilePadding : kPadding;
    const Qrx::AABB currentBox = SimulatedBox(stock).Transformed(worldFromStock);
    const Qrx::AABB finalBox = stock.box.Transformed(worldFromStock);
    const StockGrid grid = stock.dexels ? DexelGrid(stock) : SizeCurrentGrid(currentBox, padding);
    const StockGrid finalGrid =
        stock.dexels ? grid : FieldLimit().LargestGrid(finalBox, kFinalRecordCellCount, padding);
    const bool holdsPoints = stock.dexels || (grid.HoldsPointsOf(currentBox) && finalGrid.HoldsPointsOf(finalBox));
    if (!grid.IsRepresentable() || !finalGrid.IsRepresentable() || !holdsPoints)
    {
        AddError("The stock is too large, or its cells too small, for a grid in single precision");
        return std::nullopt;
    }
    return StockGrids{grid, finalGrid};
}

void SetupSimulation::BuildStock(const StockGrids& grids)
{
    const StockDescription& stock = *m_description;
    const QRX_API::EngineHandle engine = m_current.Link()->Handle();
    if (stock.intersection)
        QRX_API::SetStockIntersection(engine, stock.intersection->min, stock.intersection->max);
    else
        QRX_API::ClearStockIntersection(engine);
    SetPlacement(stock.setupPlacement);
    SetFeatureSize(grids.current.cellSize);
    SetStockSource(m_current, grids.current, SimulatedBox(stock));
    SetStockSource(m_final, grids.final, stock.box);
    ApplyEngineSettings();

    m_active = true;
    m_current.Recalculate();
    m_current.EndHostCutWaits();
    OnStockRestored();
}

void SetupSimulation::RebuildStock()
{
    // Grids that cannot be represented leave the records as they were.
    if (const std::optional<StockGrids> grids = PlanGrids())
        BuildStock(*grids);
}

StockGrid SetupSimulation::SizeCurrentGrid(const Qrx::AABB& worldBox, std::uint32_t padding)
{
    const float quality = m_definition.quality;
    double cellCount = 0.0;
    if (m_definition.HasAbsoluteCellSize() && quality > 0.0f)
    {
        const CellBudget budget = CellCountForCellSize(CellCountAtAccuracy(worldBox.Size(), quality));
        cellCount = budget.cellCount;
        m_definition.refinementRounds = static_cast<std::int32_t>(budget.refinementRounds);
    }
    else
    {
        const bool isLevel = !m_definition.HasAbsoluteCellSize() && !std::isnan(quality);
        cellCount = CellCountForQuality(worldBox.Size(), isLevel ? std::clamp(quality, 0.0f, 1.0f) : kDefaultQuality);
    }

    if (StockGridFromBox(worldBox, cellCount, padding).cellSize < kMinCellSize)
        cellCount = static_cast<double>(CellCountAtAccuracy(worldBox.Size(), kMinCellSize));

    const StockGrid wanted = StockGridFromBox(worldBox, cellCount, padding);
    const StockGrid grid = FieldLimit().LargestGrid(worldBox, cellCount, padding);
    if (grid.cellCounts != wanted.cellCounts)
        AddError("The stock grid is too large for the graphics device and was reduced from " +
                 std::to_string(wanted.PointCount()) + " to " + std::to_string(grid.PointCount()) + " points");
    return grid;
}

void SetupSimulation::SetStockSource(StockSimulation& record, const StockGrid& grid, const Qrx::AABB& box) const
{
    const StockDescription& stock = *m_description;
    record.SetSetupTransform(stock.setupPlacement);
    record.SetGrid(grid.cellCounts, static_cast<float>(grid.cellSize), grid.gridFromWorld * stock.setupPlacement,
                   stock.box.Transformed(stock.stockPlacement));

    if (stock.dexels)
    {
        record.SetTriDexelStock(stock.dexels, stock.stockPlacement);
    }
    else if (stock.mesh)
    {
        record.SetMeshStock(stock.mesh, stock.stockPlacement * glm::mat4(stock.sourceTransform));
    }
    else if (stock.kind == ResolvedStockKind::Cylinder)
    {
        const auto [start, end, radius, innerRadius] = CylinderFromDescription(stock, stock.box);
        record.SetCylinderStock(start, end, radius, innerRadius, stock.stockPlacement);
    }
    else
    {
        record.SetBoxStock(box.min, box.max, stock.stockPlacement);
    }
}

void SetupSimulation::SetPlacement(const glm::dmat4& placement)
{
    if (std::exchange(m_placement, placement) == placement)
        return;
    InvalidateToolpath();
    UpdateModelTransform();
}

void SetupSimulation::SetFeatureSize(double cellSize)
{
    // The toolpath is cut into elements again only for a tolerance that is clearly different.
    constexpr double kSlack = 0.2;
    const double wanted = std::min(StockDescription::kDefaultFeatureSize, 2.0 * cellSize);
    double& featureSize = m_description->featureSize;
    if (std::abs(wanted - featureSize) > kSlack * featureSize)
    {
        featureSize = wanted;
        InvalidateToolpath();
    }
}

void ApplyEnhanceSettings(const StockEnhanceSettings& settings, StockDefinition& definition)
{
    definition.enhance = settings.enhance;
    definition.lucidraMode = settings.lucidraMode;
    if (!definition.HasAbsoluteCellSize())
        definition.refinementRounds =
            static_cast<std::int32_t>(std::min(settings.refinementRounds, kMostRefinementRounds));
    definition.enhance |= definition.HasAbsoluteCellSize();
}

void SetupSimulation::SetEnhanceSettings(const StockEnhanceSettings& settings)
{
    ApplyEnhanceSettings(settings, m_definition);
    ApplyEngineSettings();
}

void SetupSimulation::ApplyEngineSettings()
{
    m_definition.enhance |= m_definition.HasAbsoluteCellSize();
    Builder().SetEngineInUse(m_definition.enhance);
    QRX_API::SetParameter(m_current.Link()->Handle(), QRX_API::kLucidraMode, m_definition.lucidraMode);
    const auto rounds = static_cast<std::uint32_t>(std::max(m_definition.refinementRounds, 0));
    if (m_current.SetRefinementIterations(std::min(rounds, kMostRefinementRounds)))
        Builder().RequestRebuild();
}

std::optional<double> SetupSimulation::InitialVolume() const
{
    return m_active ? m_final.GetInitialVolume() : std::nullopt;
}

std::optional<double> SetupSimulation::FinalVolume() const
{
    return m_active ? m_final.GetFinalVolume() : std::nullopt;
}

} // namespace Ostrel
