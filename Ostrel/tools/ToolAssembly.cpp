/*
 * Turns a host's tool row, or a finished record, into display meshes, collision solids and
 * outlines. Construction fills the record first, then takes the meshes that the host supplied,
 * builds the missing group from the profiles and derives the collision geometry from the result.
 * The tool table may later replace the extra section and the placed mount. Renderer and outlines
 * are created only by the drawing methods, which keeps construction free of them.
 */
#include "Ostrel/tools/ToolAssembly.h"

#include "Ostrel/geometry/MeshOutline.h"
#include "Ostrel/host/Text.h"
#include "Ostrel/tools/RevolverMounts.h"
#include "Ostrel/tools/ToolOutlines.h"
#include "Ostrel/tools/ToolPointRenderer.h"
#include "Ostrel/tools/mesh/DisplayVertices.h"
#include "Ostrel/tools/profile/HostProfile.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <limits>
#include <utility>

namespace Ostrel
{
namespace
{

/// The holder's end face is at the gauge point when they differ by this fraction of their distance from the tip.
constexpr float kFaceMatchFraction = 0.001f;

void Store(const glm::vec3& vector, float (&field)[3])
{
    std::copy_n(glm::value_ptr(vector), 3, field);
}

} // namespace

ToolAssembly::ToolAssembly() : m_meshesHidden(true) {}

ToolAssembly::ToolAssembly(const ToolTableEntry& entry, const ToolMeshSource* meshSource,
                           const HostMatrix3& defaultOrientation, double precision)
    : m_precision(precision)
{
    // The order matters: placing the mount reads the orientation and offset from the record, and
    // `BuildDisplayMeshes` takes a group that is still empty as one without host meshes.
    m_record.SetFromHostTool(entry, meshSource, defaultOrientation);
    PlaceMeshSourceVertices(meshSource);
    TakePartMeshes(entry);
    BuildDisplayMeshes();
    // This needs the finished holder mesh, so it comes last. It applies only when that mesh is the
    // host's own and no mount was given.
    if (m_holderGroup.fromHostMeshes && !meshSource && entry.offsetFromProfile)
        AlignGaugePointWithHolderFace();
}

ToolAssembly::ToolAssembly(ToolRecord record, double precision) : m_record(std::move(record)), m_precision(precision)
{
    BuildDisplayMeshes();
}

ToolAssembly::~ToolAssembly() = default;

void ToolAssembly::TakePartMeshes(const ToolTableEntry& entry)
{
    const auto sections = HostSpan(entry.sections, entry.sectionCount);
    // This is also true for a tool without any sections.
    m_allPartsHaveMeshes = std::ranges::all_of(sections, [](const HostToolSection& s) { return s.mesh != nullptr; });

    // Only the first holder section with a mesh is used, while the loop below joins the meshes of
    // all parts it accepts.
    const auto holder =
        std::ranges::find_if(sections, [](const HostToolSection& s) { return s.part == ToolPart::Holder && s.mesh; });
    if (holder != sections.end())
        m_holderGroup.vertices = BuildPartMeshVertices(*holder->mesh, GetPartAppearance(ToolPart::Holder));

    for (const HostToolSection& section : sections)
    {
        // This relies on the order of the enum: every part after `Shoulder` is kept out of the
        // tool group.
        if (!section.mesh || section.part > ToolPart::Shoulder)
            continue;
        const std::vector<DisplayVertex> part = BuildPartMeshVertices(*section.mesh, GetPartAppearance(section.part));
        m_toolGroup.vertices.insert(m_toolGroup.vertices.end(), part.begin(), part.end());
    }
}

void ToolAssembly::BuildDisplayMeshes()
{
    const auto complete = [&](VertexGroup& group, PartGroup parts)
    {
        // The choice is made for each group by itself, so a holder from host meshes can go with a
        // tool built from profiles.
        group.fromHostMeshes = !group.vertices.empty();
        if (!group.fromHostMeshes)
            group.vertices = BuildPartGroupVertices(m_record.sections, parts);
        return Mesh(group.vertices, false);
    };
    m_holderMesh = complete(m_holderGroup, PartGroup::Holder);
    m_toolMesh = complete(m_toolGroup, PartGroup::Tool);

    // The holder mesh has to exist by now. If even one section lacks a mesh, null is passed and
    // the holder's solids come from its profile instead.
    m_collisionGeometry =
        BuildCollisionGeometry(m_record, m_precision, m_allPartsHaveMeshes ? &m_holderMesh.indexedMesh : nullptr);
    m_wholeToolMesh = IndexedMesh::Merge(m_collisionGeometry.partMeshes);
}

// A profile gives the gauge point in its own plane only. The holder's mesh also tells how far beside that plane it is.
void ToolAssembly::AlignGaugePointWithHolderFace()
{
    const IndexedMesh& holder = m_holderMesh.indexedMesh;
    // The face is sought at the far end of the holder, at its largest z or its largest x. Without
    // a flat face there, the gauge point stays as it was.
    const bool alongZ = m_record.axisAlongY;
    const float level = alongZ ? holder.boundsMax.z : holder.boundsMax.x;
    const Qrx::Polygon2D outline = GetPlanarFaceOutline(holder, alongZ, level);
    if (outline.empty())
        return;

    const glm::vec2 centroid = Qrx::PolygonCentroid(outline);
    // The outline leaves out the axis that the face looks along: its coordinates are (x, y) for a
    // face along z and (y, z) for one along x.
    const glm::vec3 centre = alongZ ? glm::vec3(centroid, level) : glm::vec3(level, centroid);
    const glm::vec2 centreInPlane(centre.x, centre.z);
    const glm::vec2 gaugePoint(m_record.gaugeOffset.x, m_record.gaugeOffset.z);
    const float reach = std::max(glm::length(centreInPlane), glm::length(gaugePoint));
    // Only x and z are compared, since y is what is to be found. For a gauge point at (0, 100) the
    // tolerance is about 0.1, so a face centre at (0.05, 100) matches and hands over its y.
    if (glm::distance(centreInPlane, gaugePoint) <=
        std::max(reach * kFaceMatchFraction, std::numeric_limits<float>::epsilon()))
        m_record.gaugeOffset.y = centre.y;
}

std::vector<DisplayVertex> ToolAssembly::GetDisplayVertices() const
{
    std::vector<DisplayVertex> vertices = m_holderGroup.vertices;
    vertices.insert(vertices.end(), m_toolGroup.vertices.begin(), m_toolGroup.vertices.end());
    return vertices;
}

ToolTableEntry ToolAssembly::GetToolTableEntry() const
{
    constexpr uint32_t kTurningInReturnedRows = 2;

    ToolTableEntry row;
    row.key = m_record.key;
    row.toolNumber = m_record.toolNumber;
    SetFixedText(row.name, m_record.name);
    // Reading the matrix by columns instead of rows transposes it, which undoes a rotation and
    // takes the gauge point back to the host's frame.
    Store(ByColumns(m_record.orientation.m) * m_record.gaugeOffset, row.offset);
    row.turning = kTurningInReturnedRows;
    row.orientationMode = OrientationMode::FromHolder;
    return row;
}

std::optional<HostToolMesh> ToolAssembly::GetMountEntry() const
{
    const glm::dmat3 unrotate = ByColumns(m_record.orientation.m);
    const bool hasOffset = glm::any(glm::greaterThan(glm::abs(m_record.mountOffset), glm::dvec3(kProfileEpsilon)));
    // The offset has a tolerance but the matrix is compared exactly, so even a minute rotation
    // yields an entry.
    if (!hasOffset && unrotate == glm::dmat3(1.0))
        return std::nullopt;

    HostToolMesh entry;
    // The sign turns round: with both orientations straight, a mount offset of (0, 0, 50) is
    // returned as (0, 0, -50).
    Store(-(unrotate * (ByRows(m_record.mountOrientation) * m_record.mountOffset)), entry.offset);
    std::ranges::copy(m_record.orientation.m, entry.matrix);
    return entry;
}

void ToolAssembly::SetExtraSection(ToolSection section)
{
    // The outlines are only marked here and rebuilt by the next `BuildGpuTools`, because their GL
    // objects belong to the render thread.
    m_record.extraSection = std::move(section);
    m_outlinesStale = true;
}

void ToolAssembly::PlaceMeshSourceVertices(const ToolMeshSource* source)
{
    // Clearing first makes repeated calls replace the mount, and a null source remove it.
    m_meshSourceVertices.clear();
    if (!source)
        return;

    AppendPlacedVertices(m_meshSourceVertices, source->vertices,
                         ByColumns(m_record.mountOrientation) * ByColumns(source->matrix), m_record.TotalOffset());
    // The vertices bring their own class along; it is overwritten so that the whole mount is
    // colourised as a holder.
    for (DisplayVertex& vertex : m_meshSourceVertices)
        SetPartClass(vertex, PartClass::Holder);
}

void ToolAssembly::SetPose(const glm::mat4& model)
{
    // The tool mesh's pose also serves the tool point and the outlines, so it is needed even while
    // the meshes are hidden.
    m_holderMesh.model = m_toolMesh.model = model;
}

ToolPointRenderer& ToolAssembly::Renderer()
{
    // Created at the first draw, since its constructor makes GL objects and an assembly may be
    // built on any thread.
    if (!m_renderer)
        m_renderer = std::make_unique<ToolPointRenderer>();
    return *m_renderer;
}

void ToolAssembly::DrawToolMeshes(const Camera& camera, bool holderShown)
{
    if (m_meshesHidden)
        return;
    if (holderShown)
        Renderer().DrawMesh(m_holderMesh, camera);
    Renderer().DrawMesh(m_toolMesh, camera);
}

void ToolAssembly::DrawToolPoint(const Camera& camera, bool toolShown)
{
    Renderer().DrawToolPoint(m_toolMesh.model, camera, !toolShown || m_meshesHidden);
}

void ToolAssembly::BuildGpuTools(const Camera& camera)
{
    // The flag starts out true, so the outlines exist before they are first drawn.
    if (std::exchange(m_outlinesStale, false))
        m_outlines = std::make_unique<ToolOutlines>(m_record);
    m_outlines->Draw(m_toolMesh.model, camera);
}

} // namespace Ostrel
