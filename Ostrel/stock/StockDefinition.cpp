/*
 * Converts the host's stock record to the program's own definition and back, and turns a placement
 * into a matrix. Each direction derives one factor from the units and applies it to the plain
 * lengths and the placements; the way out uses the reciprocal, so both must be given the same view
 * units to agree. Mesh and dexel data bypass the factor and keep the host's scale.
 */
#include "Ostrel/stock/StockDefinition.h"

#include "Ostrel/geometry/SimTriangles.h"
#include "Ostrel/geometry/Stl.h"
#include "Ostrel/host/Files.h"
#include "Ostrel/host/Identifiers.h"
#include "Ostrel/host/Text.h"
#include "Ostrel/stock/HostVectors.h"
#include "Quarrix/Source/math/Bases.h"
#include "Quarrix/Source/math/UnitScale.h"

#include <cmath>
#include <optional>

namespace Ostrel
{
namespace
{

// The record's own units win once they are given: units 0 mean a factor of 1 even in an inch view.
// Without them, view units of 1 give 25.4.
double MillimetresPerUnit(bool unitsGiven, std::int32_t units, std::uint32_t viewUnits)
{
    return (unitsGiven ? units != 0 : viewUnits != 0) ? Qrx::kMillimetresPerInch : 1.0;
}

// Tested as a float too, because the stock's box is stored in floats: 1e39 is finite as a double
// but not as a float. NaN fails the first comparison.
bool IsSize(double value)
{
    return value > 0.0 && std::isfinite(static_cast<float>(value));
}

/// Only a matrix that is in use is known to hold lengths.
StockPlacement Scaled(StockPlacement placement, double factor)
{
    placement.position *= factor;
    // Only the translation column holds lengths. With a factor of 25.4, (1, 2, 3, 1) becomes
    // (25.4, 50.8, 76.2, 1), while rotation and w stay.
    if (placement.mode == PlacementMode::Matrix)
        placement.matrix[3] *= glm::dvec4(factor, factor, factor, 1.0);
    return placement;
}

StockPlacement FromHostPlacement(const HostPlacement& host, double factor)
{
    // The braces follow the member order of `StockPlacement`. Angles and position have the same
    // type there, so swapping them would still compile.
    return Scaled({host.mode, ToVector(host.angles), ToVector(host.position), ToMatrix(host.matrix)}, factor);
}

HostPlacement ToHostPlacement(const StockPlacement& stored, double factor)
{
    const StockPlacement placement = Scaled(stored, factor);
    HostPlacement host;
    host.mode = placement.mode;
    Store(host.position, placement.position);
    Store(host.angles, placement.angles);
    Store(host.matrix, placement.matrix);
    return host;
}

/// The fields that both records hold alike.
template <class Source, class Target>
void CopyPlainFields(const Source& source, Target& target)
{
    // None of these depends on the units. A new field that holds a length belongs in `CopySizes`,
    // or it would come through unconverted.
    target.kind = source.kind;
    target.anchor = source.anchor;
    target.cylinderAxis = source.cylinderAxis;
    target.boxTag = source.boxTag;
    target.units = source.units;
    target.unitsGiven = source.unitsGiven;
    target.enhance = source.enhance;
    target.refinementRounds = source.refinementRounds;
    target.lucidraMode = source.lucidraMode;
    target.resolutionMode = source.resolutionMode;
}

template <class Source, class Target>
void CopySizes(const Source& source, Target& target, double factor)
{
    using Length = decltype(target.length);
    target.length = static_cast<Length>(source.length * factor);
    target.diameter = static_cast<Length>(source.diameter * factor);
    target.innerDiameter = static_cast<Length>(source.innerDiameter * factor);
    target.boxLength = static_cast<Length>(source.boxLength * factor);
    target.boxWidth = static_cast<Length>(source.boxWidth * factor);
    // The quality is a length in one mode only: with a factor of 25.4, a cell size of 0.01 becomes
    // 0.254, but a plain quality of 0.5 stays 0.5.
    const bool qualityIsLength = source.resolutionMode == ResolutionMode::CellSize;
    target.quality = qualityIsLength ? static_cast<float>(source.quality * factor) : source.quality;
}

void CopyDexels(const HostStockDefinition& host, StockDefinition& definition)
{
    const HostArray<std::uint32_t> offsets{host.dexelOffsets, host.dexelOffsetCount};
    const HostArray<std::uint32_t> segments{host.dexelSegments, host.dexelSegmentCount};
    definition.dexelOffsets.assign(offsets.begin(), offsets.end());
    definition.dexelSegments.assign(segments.begin(), segments.end());
    definition.dexelPointCounts = ToVector(host.dexelPointCounts);
    definition.dexelCellSize = host.dexelCellSize;
    definition.dexelMatrix = ToMatrix(host.dexelMatrix);
}

// Empty if the folder or the file cannot be written. The positions are still in the host's units,
// and so is the file. The fresh name keeps files of earlier calls intact, since records may still
// name them.
std::optional<std::string> WriteTemporaryStl(const StockDefinition& definition)
{
    const auto path = std::filesystem::temp_directory_path() / "KorvaSimData" / (GenerateUuid() + ".stl");
    if (!CreateParentDirectories(path) || !WriteBinaryStlFile(definition.positions, definition.indices, path))
        return std::nullopt;
    return PathToUtf8(path);
}

} // namespace

glm::dmat4 StockPlacement::ToMatrix() const
{
    if (mode == PlacementMode::Matrix)
        return matrix;
    if (mode != PlacementMode::AnglesAndPosition)
        return glm::dmat4(1.0);

    const glm::dvec3 radians = glm::radians(angles);
    glm::dmat4 result(Qrx::EulerZXZToMatrix(radians.x, radians.y, radians.z));
    // Overwrites the translation column only, so a point is rotated first and then moved by the
    // unrotated position.
    result[3] = glm::dvec4(position, 1.0);
    return result;
}

bool StockDefinition::IsValid() const
{
    // Corners in the wrong order give a negative extent and are refused below, as are corners that
    // coincide on an axis.
    const glm::vec3 cornerToCorner(boxMaximum - boxMinimum);
    switch (kind)
    {
    case StockKind::Cylinder: return IsSize(length) && IsSize(diameter);
    case StockKind::BoxBySize: return IsSize(length) && IsSize(boxLength) && IsSize(boxWidth);
    case StockKind::BoxByCorners:
        return IsSize(cornerToCorner.x) && IsSize(cornerToCorner.y) && IsSize(cornerToCorner.z);
    // What these hold is checked when `StockDescription` resolves them.
    case StockKind::StlFile:
    case StockKind::Triangles:
    case StockKind::Dexels: return true;
    default: return false;
    }
}

StockDefinition FromHostStockDefinition(const HostStockDefinition& host, std::uint32_t viewUnits)
{
    const double factor = MillimetresPerUnit(host.unitsGiven, host.units, viewUnits);

    StockDefinition definition;
    CopyPlainFields(host, definition);
    CopySizes(host, definition, factor);
    definition.fitToToolpath = host.fitToToolpath;
    definition.anchorPosition = glm::dvec3(ToVector(host.anchorPosition)) * factor;
    definition.boxMinimum = glm::dvec3(ToVector(host.boxMinimum)) * factor;
    definition.boxMaximum = glm::dvec3(ToVector(host.boxMaximum)) * factor;
    definition.stockPlacement = FromHostPlacement(host.stockPlacement, factor);
    definition.setupPlacement = FromHostPlacement(host.setupPlacement, factor);
    definition.stlPath = WideToMultiByte(FixedText(host.stlPath));
    definition.color = ToVector(host.color);

    if (host.kind == StockKind::Triangles && host.triangles)
        SimTrianglesToLists(definition.positions, definition.indices, {host.triangles, host.triangleCount});
    if (host.kind == StockKind::Dexels)
        CopyDexels(host, definition);
    return definition;
}

HostStockDefinition ToHostStockDefinition(const StockDefinition& definition, std::uint32_t viewUnits)
{
    // The reciprocal of the factor on the way in: 50.8 mm become 2 in an inch record.
    const double factor = 1.0 / MillimetresPerUnit(definition.unitsGiven, definition.units, viewUnits);

    HostStockDefinition host;
    CopyPlainFields(definition, host);
    CopySizes(definition, host, factor);
    Store(host.anchorPosition, definition.anchorPosition * factor);
    Store(host.boxMinimum, definition.boxMinimum * factor);
    Store(host.boxMaximum, definition.boxMaximum * factor);
    host.stockPlacement = ToHostPlacement(definition.stockPlacement, factor);
    host.setupPlacement = ToHostPlacement(definition.setupPlacement, factor);
    Store(host.color, definition.color);

    // The kind changes only if the file was written. After a failure the record still says
    // triangles and carries the definition's own path.
    const auto written = definition.kind == StockKind::Triangles ? WriteTemporaryStl(definition) : std::nullopt;
    if (written)
        host.kind = StockKind::StlFile;
    SetFixedText(host.stlPath, MultiByteToWide(written.value_or(definition.stlPath)));
    return host;
}

} // namespace Ostrel
