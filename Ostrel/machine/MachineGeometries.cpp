// A machine's parts as the geometry records that the host lists and edits.

#include "Ostrel/machine/Machine.h"

#include "Ostrel/Geometry.h"
#include "Ostrel/host/Identifiers.h"
#include "Ostrel/host/Text.h"
#include "Quarrix/Source/math/Fnv1a.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>

namespace Ostrel
{
namespace
{

struct GroupRecord
{
    MachineGroup group;
    GeometryKind kind;
    const char* name;
};

// The order here is the order in which GetGeometries lists the groups.
constexpr GroupRecord kGroupRecords[] = {{MachineGroup::Base, GeometryKind::MachineBase, "Base"},
                                         {MachineGroup::Head, GeometryKind::MachineHead, "Head"},
                                         {MachineGroup::Table, GeometryKind::MachineTable, "Table"}};

GeometryRecord MakeGroupRecord(const GroupRecord& group)
{
    GeometryRecord record;
    record.kind = group.kind;
    SetFixedText(record.id, MultiByteToWide(MakeNameGuid(group.name, "")));
    return record;
}

} // namespace

// Looks up by hash and yields the first match when ids repeat. The index also serves for the
// description's models, because BuildParts makes one part for each entry in the same order.
std::optional<size_t> Machine::FindPart(const std::string& id) const
{
    const auto part = std::ranges::find(m_parts, Qrx::Fnv1a(id), &MachinePart::id);
    return part == m_parts.end() ? std::nullopt : std::optional<size_t>(part - m_parts.begin());
}

// Paths, units and mounting come from the entry, while colour, visibility and axis come from the
// part, since UpdateGeometry changes those on the part and leaves the entry as defined.
GeometryRecord Machine::MakeGeometryRecord(size_t index) const
{
    const MachineModelEntry& entry = m_description.models[index];
    const MachinePart& part = m_parts[index];

    GeometryRecord record;
    record.kind = GeometryKind::MachineComponent;
    SetFixedText(record.meshPath, MultiByteToWide(entry.path));
    SetFixedText(record.id, MultiByteToWide(entry.id));
    std::copy_n(glm::value_ptr(part.colour), 3, record.color);
    record.hidden = static_cast<GeometryVisibility>(part.visibility);
    record.units = static_cast<int32_t>(entry.unit);
    record.machineGroup = static_cast<int32_t>(entry.group);
    record.mounting = static_cast<int32_t>(entry.mounting);
    record.axis = static_cast<GeometryAxis>(Kinematics::GeometryAxisFromAxisCode(part.axis));

    // A fixed part reports no position, so the record keeps its default placement.
    if (entry.mounting != MountingCode::Fixed)
    {
        record.placement = GeometryPlacement::AnglesAndPosition;
        std::copy_n(glm::value_ptr(PositionOf(index)), 3, record.position);
    }
    return record;
}

// The inverse of the sum in MovePart, in the model's unit. With inches, an origin of 1, a
// workpiece origin of 0 and a translation of 25.4 mm, the position is 1 + 25.4 / 25.4 = 2. Sent
// back, it becomes 50.8 mm, and 50.8 - 25.4 gives the same translation again.
glm::vec3 Machine::PositionOf(size_t index) const
{
    const MachineModelEntry& entry = m_description.models[index];
    const glm::vec3 translation = m_parts[index].localTransform[3];
    return entry.origin + (translation - m_kinematics.WorkpieceOrigin()) / UnitFactor(entry.unit);
}

void Machine::GetGeometries(std::vector<GeometryRecord>& records) const
{
    std::vector<GeometryRecord> parts;
    // A part whose mesh did not load is left out, and it does not count towards its group either,
    // so a group with no loaded part gets no record.
    for (size_t i = 0; i < m_parts.size(); ++i)
        if (m_parts[i].sourceMesh)
            parts.push_back(MakeGeometryRecord(i));

    for (const GroupRecord& group : kGroupRecords)
        if (std::ranges::count(parts, static_cast<int32_t>(group.group), &GeometryRecord::machineGroup) > 0)
            records.push_back(MakeGroupRecord(group));
    records.insert(records.end(), parts.begin(), parts.end());
}

// Unlike GetGeometries this adds no groups and skips no part, so the records appended here run
// parallel to the parts.
void Machine::GetPartRecords(std::vector<GeometryRecord>& records) const
{
    for (size_t i = 0; i < m_parts.size(); ++i)
        records.push_back(MakeGeometryRecord(i));
}

bool Machine::UpdateGeometry(const GeometryRecord& record)
{
    // An unknown id changes nothing and returns false.
    const std::optional<size_t> index = FindPart(WideToMultiByte(FixedText(record.id)));
    if (!index)
        return false;

    MachinePart& part = m_parts[*index];
    part.colour = glm::make_vec3(record.color);
    part.visibility = static_cast<PartVisibility>(record.hidden);
    // The host has no numbers for the turret and the spindle.
    if (part.axis != AxisLetterCode::T && part.axis != AxisLetterCode::S)
        part.axis = m_kinematics.AxisCodeFromGeometryAxis(static_cast<int32_t>(record.axis));
    UpdatePlacement(*index, record);
    m_recordsVersion.Bump();

    // The new axis may put the part on the rotary table or take it off, so the baking step has to
    // look again. It still rebuilds just those meshes that are missing or stale.
    m_revolvedMeshesPending = true;
    RefreshCollisionPairs();
    Invalidate();
    return true;
}

void Machine::UpdatePlacement(size_t index, const GeometryRecord& record)
{
    MachineModelEntry& entry = m_description.models[index];
    // The old mounting is kept because the branch below needs to know whether the part was fixed
    // before.
    const MountingCode previous = std::exchange(entry.mounting, static_cast<MountingCode>(record.mounting));
    const bool tailstock = entry.mounting == MountingCode::Tailstock;
    const glm::vec3 position = glm::make_vec3(record.position);

    if (entry.mounting == MountingCode::Fixed)
    {
        // A part that has just become fixed loses its placement and falls back to the bare unit
        // scale; one that was fixed already stays where it is.
        if (previous != MountingCode::Fixed)
            m_parts[index].Place(UnitScale(entry.unit));
    }
    else if (record.placement == GeometryPlacement::AnglesAndPosition)
    {
        // A record that only comes back with another colour or visibility is no placement, whatever the rounding.
        const bool moved = position != PositionOf(index) && MovePart(index, position * UnitFactor(entry.unit));
        // Pending makes UpdateTailstock run, and the other flag makes that run note the stock's
        // end without moving the tailstock away from where the host put it.
        if (moved && tailstock)
            m_tailstock.placedByHost = m_tailstock.pending = true;
    }
    else if (record.placement == GeometryPlacement::UnitsOnly && tailstock)
        ReleaseTailstock();
}

void Machine::SelectGeometry(const std::string& id)
{
    // The loop visits all parts, so choosing one deselects the others, and an id that matches
    // nothing clears the selection.
    const uint64_t key = Qrx::Fnv1a(id);
    for (MachinePart& part : m_parts)
        if (part.Select(part.id == key))
            m_changed = true;
}

} // namespace Ostrel
