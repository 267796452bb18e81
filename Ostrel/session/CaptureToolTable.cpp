/*
 * Turns each tool of the table into numbered attributes, profile sections and, where needed,
 * groups of display vertices. CaptureToolTable visits the tools and CaptureTool puts the three
 * pieces together. Sections hold the exact profile, so the holder and tool vertices are stored
 * only if they came from host meshes and could not be rebuilt from it.
 */
#include "Ostrel/session/Capture.h"
#include "Ostrel/tools/ToolAssembly.h"
#include "Ostrel/tools/ToolTable.h"

namespace Ostrel
{
namespace
{

// The numbers are stored in the session and must not change. CaptureAttributes writes the fields
// in an order of its own.
enum class ToolField
{
    GaugeOffset = 0,
    MountOrientation = 1,
    Key = 2,
    Number = 3,
    Name = 4,
    Orientation = 5,
    Id = 6,
    Precision = 7,
    MeshesHidden = 8,
    MountOffset = 9
};

enum class SectionField
{
    Color = 0,
    Gloss = 1,
    Part = 2,
    Kind = 3,
    ExtrusionBounds = 4,
    LateralOffset = 5,
    EllipseRange = 6,
    EllipseHeights = 7,
    EllipseAlongX = 8,
    RadialInset = 9,
    RevolveAxis = 10,
    RevolveOrigin = 11
};

// Stored by position: IsArc is 0, End is 1 and Center is 2.
enum class SegmentField
{
    IsArc,
    End,
    Center
};

// The gap between the two numbers has to stay, since both are stored.
enum class VertexField
{
    Position = 0,
    Appearance = 4
};

// Stored as one byte by position, from Holder as 0 to Mount as 2.
enum class VertexGroupId : std::uint8_t
{
    Holder,
    Tool,
    Mount
};

// Counted in char16_t units, not in bytes.
constexpr std::size_t kNameLength = 256;

std::vector<ToolAttributeRecord> CaptureAttributes(std::uint64_t id, const ToolAssembly& assembly)
{
    const ToolRecord& tool = assembly.Record();
    std::vector<ToolAttributeRecord> attributes;
    attributes.emplace_back(ToolField::GaugeOffset, tool.gaugeOffset);
    attributes.emplace_back(ToolField::MountOffset, tool.mountOffset);
    attributes.emplace_back(ToolField::MountOrientation, tool.mountOrientation);
    attributes.emplace_back(ToolField::Key, tool.key);
    attributes.emplace_back(ToolField::Number, tool.toolNumber);
    attributes.emplace_back(ToolField::Name, Terminated<kNameLength, char16_t>(tool.name));
    // An orientation that is not valid is left out, so the missing field is what tells a reader
    // that there is none.
    if (tool.orientation.valid)
        attributes.emplace_back(ToolField::Orientation, tool.orientation.m);
    attributes.emplace_back(ToolField::Id, id);
    attributes.emplace_back(ToolField::Precision, assembly.Precision());
    // Files written before held whether every part had a mesh of its own here; nothing reads the field back.
    attributes.emplace_back(ToolField::MeshesHidden, assembly.MeshesHidden());
    return attributes;
}

ToolSectionRecord CaptureSection(const ToolSection& section)
{
    ToolSectionRecord record;
    auto& values = record.values;
    values.emplace_back(SectionField::Color, section.colour);
    values.emplace_back(SectionField::Gloss, section.gloss);
    values.emplace_back(SectionField::RadialInset, section.radialInset);
    values.emplace_back(SectionField::Part, section.part);
    values.emplace_back(SectionField::Kind, section.kind);
    // Only these two kinds add fields of their own. Any other kind goes straight on to the
    // extrusion bounds, which are written for every section.
    if (section.kind == SectionKind::Revolved)
    {
        values.emplace_back(SectionField::LateralOffset, section.lateralOffset);
        values.emplace_back(SectionField::RevolveAxis, section.revolveAxis);
        values.emplace_back(SectionField::RevolveOrigin, section.revolveOrigin);
    }
    else if (section.kind == SectionKind::Elliptic)
    {
        const EllipticFace& face = section.ellipticFace;
        // Both ends of the range, in the two halves of the value, so that the file keeps the whole face.
        values.emplace_back(SectionField::EllipseRange, face.rangeStart, face.rangeEnd);
        values.emplace_back(SectionField::EllipseHeights, face.middleHeight, face.endHeight);
        values.emplace_back(SectionField::EllipseAlongX, face.alongX);
    }
    values.emplace_back(SectionField::ExtrusionBounds, section.extrusionBounds);

    // The segments share one flat list without a count. IsArc opens each segment and also tells
    // whether a Center follows its End: a line takes 2 records and an arc 3, so line, arc, line
    // makes 2 + 3 + 2 = 7.
    for (const ProfileSegment& segment : section.segments)
    {
        record.segments.emplace_back(SegmentField::IsArc, IsArc(segment));
        record.segments.emplace_back(SegmentField::End, EndPoint(segment));
        if (IsArc(segment))
            record.segments.emplace_back(SegmentField::Center, ArcCentre(segment));
    }
    return record;
}

void AddVertexGroup(SessionTool& tool, VertexGroupId id, std::span<const DisplayVertex> vertices)
{
    // A group without vertices is left out altogether, so callers need not test for it.
    if (vertices.empty())
        return;
    ToolVertexGroup& group = tool.vertexGroups.emplace_back(ToolVertexGroup{.id = static_cast<std::uint8_t>(id)});
    for (const DisplayVertex& vertex : vertices)
    {
        // Each vertex makes two records, the position and then the appearance, which packs normal,
        // colour and value into one. A group of 100 vertices therefore has 200 records.
        group.vertices.emplace_back(VertexField::Position, vertex.position);
        group.vertices.emplace_back(VertexField::Appearance, vertex.normal, vertex.colour, vertex.value);
    }
}

SessionTool CaptureTool(std::uint64_t id, const ToolAssembly& assembly)
{
    SessionTool tool{.attributes = CaptureAttributes(id, assembly)};
    for (const ToolSection& section : assembly.Record().sections)
        tool.sections.push_back(CaptureSection(section));

    // Vertices that were built from the profiles can be built again.
    if (assembly.HolderGroup().fromHostMeshes)
        AddVertexGroup(tool, VertexGroupId::Holder, assembly.HolderGroup().vertices);
    // Tested apart from the holder, since a tool can have a host mesh for one and a profile for
    // the other.
    if (assembly.ToolGroup().fromHostMeshes)
        AddVertexGroup(tool, VertexGroupId::Tool, assembly.ToolGroup().vertices);
    // These have no fromHostMeshes test. AddVertexGroup leaves the group out when there are none.
    AddVertexGroup(tool, VertexGroupId::Mount, assembly.MeshSourceVertices());
    return tool;
}

} // namespace

std::vector<SessionTool> CaptureToolTable(const ToolTable& table)
{
    std::vector<SessionTool> tools;
    // The id comes from the table and not from the tool's record, so it is handed on to be stored
    // among the attributes.
    table.VisitTools([&](std::uint64_t id, const ToolAssembly& assembly)
                     { tools.push_back(CaptureTool(id, assembly)); });
    return tools;
}

} // namespace Ostrel
