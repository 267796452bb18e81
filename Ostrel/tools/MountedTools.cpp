// The tool table's share in mounting its tools on a machine.

#include "Ostrel/tools/ToolAssembly.h"
#include "Ostrel/tools/ToolTable.h"
#include "Ostrel/tools/mesh/DisplayVertices.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace Ostrel
{
namespace
{

/// Growing a profile by this fraction of its radius, and shrinking it back, fills notches up to twice as wide.
constexpr double kClosingFraction = 0.05;
// Handed to both offsets of the closing, the growing one and the shrinking one.
constexpr double kOffsetSimplification = 0.1;

// How far the gauge point may lie beside the x-z plane before the tool is passed over, since a
// profile cannot express a sideways shift.
constexpr double kInProfilePlane = 1e-9;

ToolSection MakeSpindleSection(std::span<const glm::vec2> outline)
{
    // Each outline point becomes a line to that point, so a polygon A, B, C needs A once more at
    // the end to gain the edge from C to A.
    ToolSection section;
    section.kind = SectionKind::Revolved;
    std::ranges::transform(outline, std::back_inserter(section.segments), LineTo);

    // The outline is a polygon that may start anywhere, so the envelope has to see its closing edge too.
    if (!outline.empty() && !section.IsClosed())
        section.segments.push_back(section.segments.front());
    section.BuildEnvelope({0.0f, 1.0f}, 0.0f);

    // A negative offset grows the section and a positive one shrinks it, so the growing has to
    // come first. With a radial extent of 40, both steps are 2 and notches up to 4 wide disappear.
    const double closing = kClosingFraction * section.GetRadialExtent();
    section.Offset(-closing, kOffsetSimplification);
    section.Offset(closing, kOffsetSimplification);
    return section;
}

} // namespace

void ToolTable::BuildMountedToolProfiles(std::span<const uint32_t> keys, std::span<const glm::vec2> spindleOutline)
{
    // This depends on the argument alone, so it is built once, before the lock is taken.
    const ToolSection spindle = MakeSpindleSection(spindleOutline);

    const std::unique_lock lock(m_mutex);
    for (const Entry& entry : m_entries)
    {
        const ToolRecord& record = entry.assembly->Record();
        if (std::ranges::find(keys, record.key) == keys.end() || std::abs(record.gaugeOffset.y) > kInProfilePlane)
            continue;

        // Each tool gets its own copy, because the spindle is moved by that tool's gauge offset.
        // Record x and z become profile x and y: with a gauge offset of (0, 0, 120), the point
        // (30, 0) moves to (30, 120).
        ToolSection behindTool = spindle;
        for (ProfileSegment& segment : behindTool.segments)
            segment = LineTo(EndPoint(segment) + glm::vec2(record.gaugeOffset.x, record.gaugeOffset.z));
        entry.assembly->SetExtraSection(std::move(behindTool));
    }
}

std::vector<DisplayVertex> ToolTable::BuildMountedToolMeshes(const SlotPlacements& slots, const RevolverMounts& mounts)
{
    // The lock is exclusive because mounts may be placed in the assemblies below.
    const std::unique_lock lock(m_mutex);
    std::vector<DisplayVertex> vertices;
    // Tools take their placements out of this copy, so the last loop sees only slots that no tool
    // has filled.
    SlotPlacements freeSlots = slots;

    for (const auto& [assembly, mountType] : m_entries)
    {
        const ToolRecord& record = assembly->Record();
        // A mount that was found stays with the assembly; one that was not found is looked up
        // again at the next call.
        if (mountType != MountType::HostMesh && assembly->MeshSourceVertices().empty())
            assembly->PlaceMeshSourceVertices(mounts.Find(mountType, record.toolNumber));

        if (const auto slot = freeSlots.extract(static_cast<int32_t>(record.toolNumber)))
        {
            const glm::dmat3 rotation = slot.mapped().rotation * ByRows(record.orientation.m);
            // The tip is set back so that the tool's total offset lands on the slot position.
            // Without rotation, an offset of (0, 0, 120) and a slot at (0, 0, 500) put the tip at
            // z = 380.
            const glm::dvec3 tip = slot.mapped().position - rotation * record.TotalOffset();
            AppendPlacedVertices(vertices, assembly->GetDisplayVertices(), rotation, tip);
            AppendPlacedVertices(vertices, assembly->MeshSourceVertices(), rotation, tip);
        }
    }

    // What is left are slots without a tool, where the assigned mount is drawn empty. An index
    // past the end of the mounts is skipped.
    for (const auto& [number, mountIndex] : m_slotAssignments)
    {
        const auto slot = freeSlots.find(static_cast<int32_t>(number));
        if (slot != freeSlots.end() && mountIndex < mounts.mounts.size())
            AppendPlacedVertices(vertices, mounts.mounts[mountIndex].vertices,
                                 slot->second.rotation * ByColumns(mounts.defaultOrientation), slot->second.position);
    }
    return vertices;
}

} // namespace Ostrel
