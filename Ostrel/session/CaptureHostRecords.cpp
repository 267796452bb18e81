/*
 * Turns the host's geometry, stock and cutting plane structures into lists of numbered attributes,
 * with the bytes of a mesh attached where there is one. Values that have a meaning in only one
 * placement mode are written only in that mode, next to an attribute that names the mode. Mesh
 * files are read during the capture, and one that cannot be read leaves an empty blob while the
 * rest of the record is kept.
 */
#include "Ostrel/Camera.h"
#include "Ostrel/Geometry.h"
#include "Ostrel/Stock.h"
#include "Ostrel/host/Files.h"
#include "Ostrel/host/Text.h"
#include "Ostrel/session/Capture.h"

namespace Ostrel
{
namespace
{

// These numbers are written to the session, so a field must keep its number. They do not give the
// order of writing, which is that of the calls in CaptureAttributes.
enum class GeometryField
{
    Kind = 0,
    MachineGroup = 1,
    Mounting = 2,
    Hidden = 3,
    Axis = 4,
    Placement = 5,
    Position = 6,
    Angles = 7,
    Matrix = 8,
    Units = 9,
    Color = 10,
    Id = 11
};

// Stored numbers, as for GeometryField. The stock and the setup placement have separate position,
// angles and matrix fields, because both can be present in one record.
enum class StockField
{
    FitToToolpath = 0,
    Kind = 1,
    Anchor = 2,
    AnchorPosition = 3,
    Length = 4,
    Diameter = 5,
    InnerDiameter = 6,
    CylinderAxis = 7,
    BoxLength = 8,
    BoxWidth = 9,
    BoxMinimum = 10,
    BoxMaximum = 11,
    BoxTag = 12,
    Quality = 13,
    StockPlacement = 14,
    StockPosition = 15,
    StockAngles = 16,
    StockMatrix = 17,
    Units = 18,
    SetupPlacement = 19,
    SetupPosition = 20,
    SetupAngles = 21,
    SetupMatrix = 22,
    Color = 23,
    Enhance = 24,
    LucidraMode = 25,
    RefinementRounds = 26,
    ResolutionMode = 27
};

// The stored numbers follow from the order here, Mode being 0 and FollowTool 5. A field inserted
// in the middle would renumber those after it.
enum class CuttingPlaneField
{
    Mode,
    ClipGeometries,
    X,
    Y,
    Z,
    FollowTool
};

constexpr std::size_t kIdLength = sizeof(BlobAttributeRecord::value);

// Covers std::runtime_error and what derives from it, file system errors included. Other
// exceptions, such as a failed allocation, still end the capture.
Bytes FileOrNothing(std::u16string_view path)
{
    try
    {
        return ReadFileBytes(ToPath(path));
    }
    catch (const std::runtime_error&)
    {
        return {};
    }
}

std::vector<BlobAttributeRecord> CaptureAttributes(const GeometryRecord& geometry)
{
    std::vector<BlobAttributeRecord> attributes;
    attributes.emplace_back(GeometryField::Kind, geometry.kind);
    attributes.emplace_back(GeometryField::Placement, geometry.placement);
    // A placement of any other kind writes no values of its own. The Placement attribute above
    // tells a reader which of these to expect.
    if (geometry.placement == GeometryPlacement::AnglesAndPosition)
    {
        attributes.emplace_back(GeometryField::Position, geometry.position);
        attributes.emplace_back(GeometryField::Angles, geometry.angles);
    }
    else if (geometry.placement == GeometryPlacement::Matrix)
    {
        attributes.emplace_back(GeometryField::Matrix, geometry.matrix);
    }
    attributes.emplace_back(GeometryField::Units, geometry.units);
    attributes.emplace_back(GeometryField::Color, geometry.color);
    attributes.emplace_back(GeometryField::Hidden, geometry.hidden);
    // The text is converted before it is fitted, because kIdLength limits the converted char text
    // and one wide character can become several bytes.
    attributes.emplace_back(GeometryField::Id, Terminated<kIdLength, char>(WideToMultiByte(FixedText(geometry.id))));
    attributes.emplace_back(GeometryField::MachineGroup, geometry.machineGroup);
    attributes.emplace_back(GeometryField::Mounting, geometry.mounting);
    attributes.emplace_back(GeometryField::Axis, geometry.axis);
    return attributes;
}

// Writes the values of a placement but not its mode, which the caller stores itself. The three
// field numbers are passed in so that the stock and the setup placement can share this code.
void AddPlacement(std::vector<BlobAttributeRecord>& attributes, const HostPlacement& placement, StockField position,
                  StockField angles, StockField matrix)
{
    if (placement.mode == PlacementMode::AnglesAndPosition)
    {
        attributes.emplace_back(position, placement.position);
        attributes.emplace_back(angles, placement.angles);
    }
    else if (placement.mode == PlacementMode::Matrix)
    {
        attributes.emplace_back(matrix, placement.matrix);
    }
}

} // namespace

std::vector<SessionBlobRecord> CaptureGeometries(std::span<const GeometryRecord> records, std::vector<Bytes> meshes)
{
    // Meshes are matched to records by index. With 3 records and 2 meshes no match can be relied
    // on, so all are dropped and 3 empty ones take their place, which sends each record to its
    // mesh file.
    if (meshes.size() != records.size())
        meshes.assign(records.size(), {});

    std::vector<SessionBlobRecord> captured;
    for (std::size_t i = 0; i < records.size(); ++i)
    {
        SessionBlobRecord& record = captured.emplace_back(SessionBlobRecord{CaptureAttributes(records[i])});
        // A machine component keeps an empty blob even if a mesh was passed for it. The other
        // meshes are moved, not copied, which is possible because the function owns the list.
        if (records[i].kind != GeometryKind::MachineComponent)
            record.blob = meshes[i].empty() ? FileOrNothing(FixedText(records[i].meshPath)) : std::move(meshes[i]);
    }
    return captured;
}

SessionBlobRecord CaptureStockDefinition(const HostStockDefinition& stock)
{
    using enum StockField;
    using Value = BlobAttributeRecord;
    // These attributes are present for every stock, whatever its kind, so a box also carries the
    // cylinder's values. The ones that depend on a condition are appended after them.
    SessionBlobRecord record{{Value(FitToToolpath, stock.fitToToolpath),
                              Value(Kind, stock.kind),
                              Value(Anchor, stock.anchor),
                              Value(AnchorPosition, stock.anchorPosition),
                              Value(Length, stock.length),
                              Value(Diameter, stock.diameter),
                              Value(InnerDiameter, stock.innerDiameter),
                              Value(CylinderAxis, stock.cylinderAxis),
                              Value(BoxLength, stock.boxLength),
                              Value(BoxWidth, stock.boxWidth),
                              Value(BoxMinimum, stock.boxMinimum),
                              Value(BoxMaximum, stock.boxMaximum),
                              Value(BoxTag, stock.boxTag),
                              Value(Quality, stock.quality),
                              Value(StockPlacement, stock.stockPlacement.mode),
                              Value(SetupPlacement, stock.setupPlacement.mode),
                              Value(Color, stock.color),
                              Value(Enhance, stock.enhance),
                              Value(LucidraMode, stock.lucidraMode),
                              Value(RefinementRounds, stock.refinementRounds),
                              Value(ResolutionMode, stock.resolutionMode)}};
    AddPlacement(record.attributes, stock.stockPlacement, StockPosition, StockAngles, StockMatrix);
    AddPlacement(record.attributes, stock.setupPlacement, SetupPosition, SetupAngles, SetupMatrix);
    // Left out when the host gave no units, so that a reader can tell this from any real unit.
    if (stock.unitsGiven)
        record.attributes.emplace_back(Units, stock.units);
    // The path is looked at only for this kind. Any other stock has an empty blob.
    if (stock.kind == StockKind::StlFile)
        record.blob = FileOrNothing(FixedText(stock.stlPath));
    return record;
}

std::vector<CuttingPlaneValueRecord> CaptureCuttingPlane(const HostCuttingPlane& plane, const glm::vec3& position)
{
    // The comparison also takes in values beyond Off, so an out-of-range mode from the host counts
    // as no plane.
    if (plane.mode >= CuttingPlaneMode::Off)
        return {};

    using enum CuttingPlaneField;
    using Value = CuttingPlaneValueRecord;
    // The coordinates come from the separate position argument, while the mode and the switches
    // come from the host's plane.
    return {Value(Mode, plane.mode),
            Value(FollowTool, plane.followTool),
            Value(ClipGeometries, plane.clipGeometries),
            Value(X, position.x),
            Value(Y, position.y),
            Value(Z, position.z)};
}

} // namespace Ostrel
