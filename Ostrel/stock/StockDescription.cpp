/*
 * Resolves a stock definition into a kind, a box in the stock's own coordinates, placements and,
 * for meshes and dexels, the model to simulate. A constructor takes the shape from the definition
 * or from the toolpath's bounds. `FitToToolpath` then enlarges that box and writes it back into
 * the definition, which from there on describes an ordinary stock. The previous description is
 * passed along so that an unchanged mesh is reused, and `IsSameStock` relies on the identity of
 * that mesh.
 */
#include "Ostrel/stock/StockDescription.h"

#include "Ostrel/geometry/Stl.h"
#include "Ostrel/host/ErrorList.h"
#include "Ostrel/host/Files.h"
#include "Ostrel/host/Text.h"
#include "Ostrel/stock/BuildGPUModel.h"
#include "Quarrix/Source/math/UnitScale.h"

#include <algorithm>
#include <array>

namespace Ostrel
{
namespace
{

/// Where each anchor lies in the stock's box, as fractions of its size.
constexpr std::array<glm::dvec3, 15> kAnchorPoints = {{
    {0.5, 0.5, 1.0}, // the centres of top and bottom
    {0.5, 0.5, 0.0},
    {1.0, 1.0, 1.0}, // the top corners
    {1.0, 0.0, 1.0},
    {0.0, 1.0, 1.0},
    {0.0, 0.0, 1.0},
    {1.0, 1.0, 0.0}, // the bottom corners
    {1.0, 0.0, 0.0},
    {0.0, 1.0, 0.0},
    {0.0, 0.0, 0.0},
    {0.5, 0.0, 0.5}, // the centres of the sides
    {0.5, 1.0, 0.5},
    {0.0, 0.5, 0.5},
    {1.0, 0.5, 0.5},
    {0.5, 0.5, 0.5},
}};

// The allowances of a fitted stock, as fractions of the toolpath's extent.
constexpr float kBoxAllowance = 0.02f;
constexpr float kTurnedEndAllowance = 0.05f;
constexpr float kCylinderBaseAllowance = 0.15f;

int AxisIndex(CylinderAxis axis)
{
    return axis == CylinderAxis::X ? 0 : axis == CylinderAxis::Y ? 1 : 2;
}

Qrx::AABB BoxFrom(const glm::dvec3& minimum, const glm::dvec3& size)
{
    return {glm::vec3(minimum), glm::vec3(minimum + size)};
}

// The anchor's value is its index in the table, so the order there matters. For a size of (100,
// 60, 20) and the fractions (0.5, 0.5, 1) at the origin, the box runs from (-50, -30, -20) to (50,
// 30, 0).
Qrx::AABB AnchoredBox(const StockDefinition& definition, const glm::dvec3& size)
{
    const auto anchor = static_cast<std::size_t>(definition.anchor);
    // An unknown anchor puts the minimum corner at the origin and ignores the anchor position. A
    // negative value turns into a huge index and ends here too.
    if (anchor >= kAnchorPoints.size())
        return BoxFrom(glm::dvec3(0.0), size);
    return BoxFrom(definition.anchorPosition - kAnchorPoints[anchor] * size, size);
}

// Zero if no time is found under either reading of the path, as given or in the ANSI code page.
std::int64_t FileTime(const std::string& path)
{
    const std::int64_t time = GetLastWriteTimeMs(ToPath(path));
    return time != 0 ? time : GetLastWriteTimeMs(ToPath(MultiByteToWide(path, CodePage::Ansi)));
}

std::uint64_t IdOf(const std::shared_ptr<const GPUModel>& model)
{
    return model ? model->id : 0;
}

} // namespace

StockDescription::StockDescription(const Qrx::AABB& toolpathBounds, const StockDefinition& stock,
                                   const StockDescription* previous)
    : definition(stock), intersection(previous ? previous->intersection : std::nullopt)
{
    // A mesh keeps its own shape even when a fit is asked for. Other kinds with the fit flag, and
    // definitions that are not valid, start from the toolpath's bounds.
    const bool isMesh = stock.kind == StockKind::StlFile || stock.kind == StockKind::Triangles;
    if (stock.IsValid() && (isMesh || !stock.fitToToolpath))
        Resolve(previous);
    else
        TakeToolpathBounds(toolpathBounds);
}

StockDescription::StockDescription(const StockDefinition& stock, const StockDescription* previous)
    : definition(stock), intersection(previous ? previous->intersection : std::nullopt)
{
    if (stock.IsValid())
        Resolve(previous);
}

// Sets only kind, axis and box. The definition's sizes remain as they were until `DefineFromBox`
// writes them.
void StockDescription::TakeToolpathBounds(const Qrx::AABB& bounds)
{
    box = bounds;
    const glm::vec3 size = bounds.Size();
    if (definition.kind == StockKind::BoxBySize)
    {
        kind = ResolvedStockKind::BoxBySize;
    }
    else if (definition.kind == StockKind::Cylinder)
    {
        kind = ResolvedStockKind::Cylinder;
        cylinderAxis = definition.cylinderAxis;
    }
    else if (definition.kind == StockKind::None && size.z > size.x && size.z > size.y)
    {
        // The upright cylinder through the corners of the bounds.
        kind = ResolvedStockKind::Cylinder;
        cylinderAxis = CylinderAxis::Z;
        // Half the diagonal of the base is the radius: bounds of 6 x 8 x 20 give a radius of 5 and
        // a box of 10 x 10 x 20 around the same centre.
        const glm::vec3 reach(glm::vec2(0.5f * glm::length(glm::vec2(size))), 0.0f);
        box.Extend(bounds.Center() - reach);
        box.Extend(bounds.Center() + reach);
    }
}

void StockDescription::Resolve(const StockDescription* previous)
{
    stockPlacement = definition.GetStockPlacementMatrix();
    setupPlacement = definition.GetSetupPlacementMatrix();

    switch (definition.kind)
    {
    case StockKind::Cylinder:
    {
        kind = ResolvedStockKind::Cylinder;
        cylinderAxis = definition.cylinderAxis;
        // The diameter fills all three axes, then the length replaces one: diameter 50 and length
        // 100 along X give (100, 50, 50).
        glm::dvec3 size(definition.diameter);
        size[AxisIndex(cylinderAxis)] = definition.length;
        box = AnchoredBox(definition, size);
        break;
    }
    case StockKind::BoxBySize:
        kind = ResolvedStockKind::BoxBySize;
        box = AnchoredBox(definition, {definition.boxLength, definition.boxWidth, definition.length});
        break;
    case StockKind::BoxByCorners:
        kind = ResolvedStockKind::BoxByCorners;
        // For corners the anchor position is a plain offset that moves both of them.
        box = BoxFrom(definition.boxMinimum + definition.anchorPosition, definition.boxMaximum - definition.boxMinimum);
        break;
    case StockKind::StlFile: ResolveStlFile(previous); break;
    case StockKind::Triangles: ResolveTriangles(previous); break;
    case StockKind::Dexels: ResolveDexels(); break;
    case StockKind::None: break;
    }
}

void StockDescription::ResolveStlFile(const StockDescription* previous)
{
    kind = ResolvedStockKind::StlFile;
    const std::int64_t time = FileTime(definition.stlPath);
    // A time of zero means that the file cannot be looked up now; the mesh already read from that
    // path is then kept. Any other difference in time reads the file again.
    const bool known = previous && previous->mesh && previous->meshPath == definition.stlPath &&
                       (previous->meshFileTime == time || time == 0);
    if (known)
        SetMesh(previous->mesh);
    else
        SetMesh(std::make_shared<GPUModel>(BuildGPUModel(IndexedMesh(ReadStlFile(definition.stlPath)))));

    // `SetMesh` leaves the mesh null when the model is empty. Path and time are recorded only for
    // a mesh that was accepted.
    if (!mesh)
        return AddError("The stock file holds no triangles: " + definition.stlPath);
    meshPath = definition.stlPath;
    meshFileTime = time;
}

void StockDescription::ResolveTriangles(const StockDescription* previous)
{
    kind = ResolvedStockKind::Triangles;
    // The positions alone decide, as the mesh is built from nothing else. Changed units need no
    // new mesh, because `SetMesh` sets the transform each time.
    const bool known =
        previous && previous->mesh && previous->kind == kind && previous->definition.positions == definition.positions;

    // The host's triangles share no corners; unwelded they would have neither neighbours nor a common winding.
    SetMesh(known ? previous->mesh : std::make_shared<GPUModel>(BuildGPUModel(IndexedMesh(definition.positions))));
    if (!mesh)
        AddError("The stock has no triangles");
}

// The model must not be null. An empty one changes nothing, which the callers detect by the
// missing mesh.
void StockDescription::SetMesh(std::shared_ptr<const GPUModel> model)
{
    if (model->indices.empty())
        return;

    mesh = std::move(model);
    sourceTransform = Qrx::GetUnitScaleMatrixD(definition.units != 0);
    for (const PackedNormalVertex& vertex : mesh->vertices)
        box.Extend(vertex.position);
    // Converted once, after the loop, since the vertices are in the source's units and a box
    // converted earlier would mix the two.
    box = box.Transformed(sourceTransform);
}

void StockDescription::ResolveDexels()
{
    kind = ResolvedStockKind::Dexels;
    auto source = std::make_shared<GPUTriDexel>(definition.dexelOffsets, definition.dexelSegments,
                                                definition.dexelPointCounts, definition.dexelCellSize);
    // The matrix is inverted below, so a determinant that is zero, subnormal, infinite or NaN is
    // refused.
    if (!source->IsValid() || !std::isnormal(glm::determinant(definition.dexelMatrix)))
        return AddError("The dexel stock's offsets, point counts, cell size or matrix are not valid");

    dexels = std::move(source);
    sourceTransform = definition.dexelMatrix;
    // The dexel matrix leads from the stock into the grid, so the grid's box, from zero to the
    // point counts, goes through the inverse. A mesh's transform leads the other way, out of the
    // source.
    box = Qrx::AABB{glm::vec3(0.0f), glm::vec3(dexels->pointCounts)}.Transformed(glm::inverse(sourceTransform));
}

void StockDescription::FitToToolpath(std::uint32_t viewUnits, double turningRadius)
{
    if (!box.IsValid() || !definition.fitToToolpath || kind == ResolvedStockKind::StlFile)
        return;

    AddAllowance(turningRadius);
    DefineFromBox();
    definition.units = static_cast<std::int32_t>(viewUnits);
    definition.unitsGiven = true;
    // With the flag cleared, a second call returns at once and the allowance is not added twice.
    definition.fitToToolpath = false;

    // The two placements cancel, so that the stock stays where the toolpath is.
    definition.stockPlacement.mode = PlacementMode::Matrix;
    definition.stockPlacement.matrix = glm::inverse(definition.GetSetupPlacementMatrix());
}

void StockDescription::AddAllowance(double turningRadius)
{
    const glm::vec3 size = box.Size();
    if (kind == ResolvedStockKind::BoxByCorners || kind == ResolvedStockKind::BoxBySize)
    {
        // For 100 x 60 x 20 the sides get 0.02 * 60 = 1.2 each, and top and bottom 0.4 + 0.6 = 1
        // each, which makes 102.4 x 62.4 x 22.
        const float side = kBoxAllowance * std::min(size.x, size.y);
        const glm::vec3 allowance(side, side, kBoxAllowance * size.z + 0.5f * side);
        box = {box.min - allowance, box.max + allowance};
    }
    else if (kind == ResolvedStockKind::Cylinder && turningRadius != 0.0)
    {
        // The radius is taken around the Z axis, not around the box's centre, and can only widen
        // the box. A length of 80 gains 4 at both ends, as the size was measured before.
        const auto radius = static_cast<float>(turningRadius);
        box.Extend(glm::vec3(-radius, -radius, box.min.z - kTurnedEndAllowance * size.z));
        box.Extend(glm::vec3(radius, radius, box.max.z + kTurnedEndAllowance * size.z));
    }
    else if (kind == ResolvedStockKind::Cylinder)
    {
        // Only the base grows: a height of 40 gains 6 below, and the top stays.
        box.min.z -= kCylinderBaseAllowance * size.z;
    }
}

void StockDescription::DefineFromBox()
{
    const glm::dvec3 size(box.Size());
    const auto anchorAtEndOf = [this](int axis)
    {
        constexpr std::array kEndFaces = {StockAnchor::MaxXFaceCentre, StockAnchor::MaxYFaceCentre,
                                          StockAnchor::TopCentre};
        // The anchor goes to the centre of the face at the axis' maximum, so the sizes extend from
        // there towards the minimum.
        definition.anchor = kEndFaces[axis];
        definition.anchorPosition = box.Center();
        definition.anchorPosition[axis] = box.max[axis];
    };

    if (kind == ResolvedStockKind::BoxByCorners)
    {
        definition.kind = StockKind::BoxByCorners;
        definition.boxMinimum = box.min;
        definition.boxMaximum = box.max;
        // `Resolve` adds the anchor position to both corners, so an old value would shift the box.
        definition.anchorPosition = glm::dvec3(0.0);
        definition.boxTag = 0;
    }
    else if (kind == ResolvedStockKind::BoxBySize)
    {
        definition.boxLength = size.x;
        definition.boxWidth = size.y;
        definition.length = size.z;
        definition.boxTag = 0;
        anchorAtEndOf(2);
    }
    else if (kind == ResolvedStockKind::Cylinder)
    {
        const int axis = AxisIndex(cylinderAxis);
        definition.kind = StockKind::Cylinder;
        definition.cylinderAxis = cylinderAxis;
        definition.length = size[axis];
        // The smaller of the two cross sizes, so a section of 50 x 40 gives a diameter of 40.
        definition.diameter = std::min(size[(axis + 1) % 3], size[(axis + 2) % 3]);
        anchorAtEndOf(axis);
    }
}

bool StockDescription::IsSameStock(const StockDescription& other) const
{
    // Qualities beyond [0, 1] mean the nearest end of it; a cell size is compared as it is.
    constexpr float kQualityTolerance = 1e-7f;
    const auto level = [](const StockDefinition& stock)
    { return stock.HasAbsoluteCellSize() ? stock.quality : std::clamp(stock.quality, 0.0f, 1.0f); };

    // Only the quality is evened out, in a copy, so that all other fields are still compared
    // exactly. Qualities of 1.0 and 1.5 count as equal, cell sizes of 1.0 and 1.5 do not.
    StockDefinition levelled = other.definition;
    if (std::abs(level(definition) - level(levelled)) <= kQualityTolerance)
        levelled.quality = definition.quality;

    // All else is resolved from these.
    return definition == levelled && meshFileTime == other.meshFileTime && IdOf(mesh) == IdOf(other.mesh) &&
           intersection == other.intersection;
}

// The ends come from the given box but the radii from the definition, so a fitted description must
// have been through `FitToToolpath` first.
CylinderStock CylinderFromDescription(const StockDescription& description, const Qrx::AABB& box)
{
    const int axis = AxisIndex(description.cylinderAxis);
    CylinderStock cylinder{.start = box.Center(), .end = box.Center()};
    cylinder.start[axis] = box.min[axis];
    cylinder.end[axis] = box.max[axis];
    cylinder.radius = static_cast<float>(0.5 * description.definition.diameter);
    const auto innerRadius = static_cast<float>(0.5 * description.definition.innerDiameter);
    // A bore never exceeds the cylinder: diameters 50 and 60 give 25 for both radii. Zero,
    // negative and NaN mean no bore.
    cylinder.innerRadius = innerRadius > 0.0f ? std::min(innerRadius, cylinder.radius) : 0.0f;
    return cylinder;
}

} // namespace Ostrel
