#pragma once

/// Tools: how the host describes them and what it gets back.
///
/// A tool is a list of sections. Each section is a 2D profile of lines and arcs, made into a solid by revolving or
/// extruding it. Profile x is the tool frame's x and profile y its z, the tool axis; the tip is at the origin.
/// Lengths are millimetres. The library copies what it needs and never writes to the host's arrays.

#include "Ostrel/Base.h"

#include <cstddef>
#include <cstdint>

namespace Ostrel
{

/// What a section stands for. Only the cutter removes material; the other parts are checked for collisions.
enum class ToolPart : uint32_t
{
    Cutter = 0,
    Shaft = 1,
    Shoulder = 2,
    Holder = 3,
    Adapter = 4, ///< Shown and hidden together with the holder.
};

/// How a profile becomes a solid.
enum class SectionKind : uint32_t
{
    Extruded = 0, ///< A prism along the tool frame's y.
    Revolved = 1, ///< Turned about the line from the profile's first point to its last.
    Elliptic = 2, ///< A prism with one flat face and one that is half an elliptic cylinder.
};

enum class SegmentKind : uint32_t
{
    Line = 0,
    Arc = 1, ///< Counter-clockwise; so is every value not listed here.
    ClockwiseArc = 2,
};

/// One step of a profile, from the previous segment's end point. The first segment only gives the start point.
struct ProfileSegment
{
    SegmentKind kind = SegmentKind::Line;
    float x = 0.0f; ///< End point; in a revolved section, the distance from the axis.
    float y = 0.0f;
    float cx = 0.0f; ///< Centre of an arc.
    float cy = 0.0f;

    bool operator==(const ProfileSegment&) const = default;
};
static_assert(sizeof(ProfileSegment) == 20);

struct HostMeshVertex
{
    float position[3] = {};
    float normal[3] = {};
};
static_assert(sizeof(HostMeshVertex) == 24);

/// A mesh that is drawn in place of a section's profile: inline triangles or, when both counts are 0, a file.
/// A mesh that cannot be read, or that has an index out of range, counts as empty.
struct HostPartMesh
{
    char16_t path[256] = {}; ///< STL or `.ToolData` file.
    const HostMeshVertex* vertices = nullptr;
    uint32_t vertexCount = 0;
    const uint32_t* indices = nullptr; ///< Three for each triangle.
    uint32_t indexCount = 0;
    uint8_t flatNormals = 0; ///< 1: shade by face normals and ignore those of the vertices.
    double scale = 1.0;
    float offset[3] = {}; ///< Added after scaling, to a file's vertices only.
};
static_assert(sizeof(HostPartMesh) == 568 && offsetof(HostPartMesh, vertices) == 512);
static_assert(offsetof(HostPartMesh, indices) == 528 && offsetof(HostPartMesh, flatNormals) == 540);
static_assert(offsetof(HostPartMesh, scale) == 544 && offsetof(HostPartMesh, offset) == 552);

/// The curved face of an elliptic section. Heights are along the tool frame's y.
struct EllipticFace
{
    double rangeStart = 0.0; ///< The ellipse spans this range of a profile coordinate, widened to cover the profile.
    double rangeEnd = 0.0;
    double middleHeight = 0.0; ///< Height in the middle of the range.
    double endHeight = 0.0;    ///< Height at both ends of the range, and of the flat face.
    uint8_t alongX = 0;        ///< Non-zero: the range is one of profile x, else of profile y.
};
static_assert(sizeof(EllipticFace) == 40);

/// One part of a tool. A profile with fewer than two points or without area is ignored.
struct HostToolSection
{
    ToolPart part = ToolPart::Cutter;
    SectionKind kind = SectionKind::Revolved;
    double extrusionBounds[2] = {}; ///< The two heights between which an extruded section lies.
    double lateralOffset = 0.0;     ///< Moves a revolved section along the tool frame's y; such a part cannot cut.
    EllipticFace ellipticFace;
    float radialInset = 0.0f;           ///< Pulls a revolved part's coarse collision mesh towards its axis.
    const HostPartMesh* mesh = nullptr; ///< Optional.
    const ProfileSegment* segments = nullptr;
    uint32_t segmentCount = 0;
};
static_assert(sizeof(HostToolSection) == 104 && offsetof(HostToolSection, ellipticFace) == 32);
static_assert(offsetof(HostToolSection, radialInset) == 72 && offsetof(HostToolSection, mesh) == 80);
static_assert(offsetof(HostToolSection, segments) == 88 && offsetof(HostToolSection, segmentCount) == 96);

/// Which way a tool points in a revolver; it selects the mount that the machine gives it.
enum class OrientationMode : int32_t
{
    Facing = 0,
    Radial = 1,
    FromHolder = 2, ///< Facing when the holder's profile reaches farther in x than in y.
};

/// One tool. Rows returned by `OSV_GetToolTable` have an empty id and no sections.
struct ToolTableEntry
{
    char16_t id[38] = {};    ///< The text by which the toolpath's tool changes name this tool.
    uint32_t key = 0;        ///< The host's own number for the tool, reported in the compensation table.
    uint32_t toolNumber = 0; ///< The T number and revolver slot. Duplicates and numbers below 1 are renumbered.
    const HostToolSection* sections = nullptr;
    uint32_t sectionCount = 0;
    char16_t name[256] = {};
    int32_t meshIndex = -1;        ///< Index into `HostToolTable::meshes`; -1 for none.
    uint8_t offsetFromProfile = 0; ///< Non-zero: the tool is held at the far end of its top part, not at `offset`.
    float offset[3] = {};          ///< The gauge point: where the machine holds the tool, measured from the tip.
    uint32_t turning = 0;          ///< Non-zero for a turning tool; it selects the revolver mount.
    OrientationMode orientationMode = OrientationMode::FromHolder;
};
static_assert(sizeof(ToolTableEntry) == 640 && offsetof(ToolTableEntry, key) == 76);
static_assert(offsetof(ToolTableEntry, sections) == 88 && offsetof(ToolTableEntry, name) == 100);
static_assert(offsetof(ToolTableEntry, meshIndex) == 612 && offsetof(ToolTableEntry, offset) == 620);
static_assert(offsetof(ToolTableEntry, turning) == 632 && offsetof(ToolTableEntry, orientationMode) == 636);

/// The mount that a tool sits in: its mesh, and where and how it holds the tool.
struct HostToolMesh
{
    float offset[3] = {};
    float matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}; ///< Column by column.
    const char16_t* path = nullptr;                ///< STL or `.ToolData` file; null for a placement without a mesh.
};
static_assert(sizeof(HostToolMesh) == 56 && offsetof(HostToolMesh, path) == 48);

struct HostToolTable
{
    const ToolTableEntry* tools = nullptr;
    uint32_t toolCount = 0;
    const HostToolMesh* meshes = nullptr;
    uint32_t meshCount = 0;
};
static_assert(sizeof(HostToolTable) == 32 && offsetof(HostToolTable, meshes) == 16);

struct CompensationEntry
{
    uint32_t key = 0;
    uint32_t toolNumber = 0;
    float offset[3] = {}; ///< The gauge point plus the offset of the tool's mount.
};
static_assert(sizeof(CompensationEntry) == 20);

/// Unlike `HostArray`, this has its count first.
struct CompensationTable
{
    uint32_t count = 0;
    const CompensationEntry* entries = nullptr;
};
static_assert(sizeof(CompensationTable) == 16 && offsetof(CompensationTable, entries) == 8);

/// Replaces all tools; the library copies them. Tool numbers that are 0 or taken are replaced by free ones.
/// Returns 0, or -1 for a null argument.
OSV_API int32_t OSV_SetToolTable(Render* view, const HostToolTable* tools);

/// The tools as the view holds them; empty without a view. The arrays are the view's, until the next call.
OSV_API HostToolTable OSV_GetToolTable(Render* view);

/// Where each tool is held, in table order; empty without a view. The array is the view's, until the next call.
OSV_API CompensationTable OSV_GetCompensationTable(Render* view);

} // namespace Ostrel
