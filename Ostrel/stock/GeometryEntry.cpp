/*
 * Copies the host's fixed-size geometry records into entries that own their texts and triangles,
 * and writes entries back into records. Texts change between wide and multi-byte form on the way
 * in and out. An entry works out its own placement from its units and, depending on the placement
 * mode, its angles and position or its matrix.
 */
#include "Ostrel/stock/GeometryEntry.h"

#include "Ostrel/geometry/SimTriangles.h"
#include "Ostrel/host/Identifiers.h"
#include "Ostrel/host/Text.h"
#include "Ostrel/stock/HostVectors.h"
#include "Ostrel/stock/StockDefinition.h"
#include "Quarrix/Source/math/UnitScale.h"

namespace Ostrel
{

// The unit scale stands on the left and so applies last: a position or a matrix translation is in
// the entry's own units and is scaled along with the mesh.
glm::mat4 GeometryEntry::PlacementMatrix() const
{
    const glm::mat4& toMillimetres = Qrx::GetUnitScaleMatrix(units != 0);
    switch (placement)
    {
    case GeometryPlacement::UnitsOnly: return toMillimetres;
    case GeometryPlacement::AnglesAndPosition:
        return toMillimetres * glm::mat4(StockPlacement{PlacementMode::AnglesAndPosition, angles, position}.ToMatrix());
    case GeometryPlacement::Matrix: return toMillimetres * matrix;
    }
    // A placement value that no case handles gives the identity, without even the unit scale.
    return glm::mat4(1.0f);
}

GeometryEntry FromHostGeometryRecord(const GeometryRecord& record)
{
    GeometryEntry entry;
    entry.meshPath = WideToMultiByte(FixedText(record.meshPath));
    entry.id = WideToMultiByte(FixedText(record.id));
    if (entry.id.empty())
        entry.id = MakeNameGuid(entry.meshPath, "");
    if (record.kind == GeometryKind::Fixture || record.kind == GeometryKind::Workpiece)
        entry.kind = record.kind;
    entry.hidden = record.hidden;
    entry.placement = record.placement;
    entry.position = ToVector(record.position);
    entry.angles = ToVector(record.angles);
    entry.matrix = ToMatrix(record.matrix);
    entry.color = ToVector(record.color);
    entry.units = record.units;
    entry.axis = record.axis;
    // A count of 0 or less leaves the triangles empty; a negative one would become a huge size in
    // the cast.
    if (record.triangles && record.triangleCount > 0)
        entry.triangles = SimTrianglesToSoup({record.triangles, static_cast<std::size_t>(record.triangleCount)});
    return entry;
}

GeometryRecord ToHostGeometryRecord(const GeometryEntry& entry)
{
    GeometryRecord record;
    SetFixedText(record.meshPath, MultiByteToWide(entry.meshPath));
    SetFixedText(record.id, MultiByteToWide(entry.id));
    record.kind = entry.kind;
    record.hidden = entry.hidden;
    record.placement = entry.placement;
    Store(record.position, entry.position);
    Store(record.angles, entry.angles);
    Store(record.matrix, entry.matrix);
    Store(record.color, entry.color);
    record.units = entry.units;
    record.axis = entry.axis;
    return record;
}

} // namespace Ostrel
