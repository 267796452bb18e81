/*
 * Keeps the workpieces and fixtures that the host describes, each as an entry with the host's
 * values and a machine part to draw. Changed records go through Assign, which marks a geometry as
 * waiting if its mesh has to come from a file. Update starts one background read for all that wait
 * and attaches the meshes in a later call. ApplyMoveTransforms chooses the base transform of each
 * part, and Pose then puts the parts on their axes. Meshes that are replaced stay in
 * m_retiredMeshes until the next Update destroys them.
 */
#include "Ostrel/stock/HostGeometries.h"

#include "Ostrel/geometry/IdxList.h"
#include "Ostrel/geometry/Mesh.h"
#include "Ostrel/geometry/MeshFactory.h"
#include "Ostrel/host/ErrorList.h"
#include "Ostrel/host/Identifiers.h"
#include "Ostrel/host/Text.h"
#include "Ostrel/kinematics/Kinematics.h"
#include "Ostrel/machine/MachineProgram.h"
#include "Ostrel/stock/Futures.h"
#include "Ostrel/toolpath/MotionTrack.h"
#include "Quarrix/Source/math/Fnv1a.h"
#include "Quarrix/Source/math/ParallelFor.h"
#include "Quarrix/Source/math/UnitScale.h"

#include <glad/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace Ostrel
{
namespace
{

// A mask, not an index: 2 is bit 1 of the stencil buffer.
constexpr std::uint32_t kWorkpieceStencilBit = 2;

CollisionSideKind InstanceKind(GeometryKind kind)
{
    if (kind == GeometryKind::Workpiece)
        return CollisionSideKind::Workpiece;
    return kind == GeometryKind::Fixture ? CollisionSideKind::Fixture : CollisionSideKind::None;
}

/// An axis that the machine lacks stands for its table.
AxisLetterCode CarryingAxis(GeometryAxis axis, const Kinematics& kinematics)
{
    const AxisLetterCode named = kinematics.AxisCodeFromGeometryAxis(static_cast<std::int32_t>(axis));
    if (named == AxisLetterCode::None || kinematics.HasAxis(named))
        return named;
    return kinematics.AxisCodeFromGeometryAxis(Kinematics::kLastTableAxis);
}

// A transform given for this very id wins over the one for its kind. Without either,
// ApplyMoveTransforms falls back on the part's own placement.
std::optional<glm::mat4> MotionOf(const MachinePart& instance, const MotionTransforms& transforms)
{
    if (const auto named = transforms.named.find(instance.id); named != transforms.named.end())
        return named->second;
    if (instance.kind == CollisionSideKind::Workpiece)
        return transforms.part;
    return instance.kind == CollisionSideKind::Fixture ? transforms.fixture : std::nullopt;
}

} // namespace

// The pointer holds only until m_geometries next grows or shrinks.
HostGeometries::Geometry* HostGeometries::Find(const std::string& id)
{
    const auto found = std::ranges::find_if(m_geometries, [&](const Geometry& each) { return each.entry.id == id; });
    return found == m_geometries.end() ? nullptr : &*found;
}

const HostGeometries::Geometry* HostGeometries::Find(const std::string& id) const
{
    return const_cast<HostGeometries*>(this)->Find(id);
}

void HostGeometries::AddGeometry(const GeometryRecord& record)
{
    // Two records with the same path and no id share the derived id, so the second replaces the
    // first. Only records with neither id nor path can enter the loop below: the second takes an
    // id made from the first one's, the third an id made from the second's.
    GeometryEntry entry = FromHostGeometryRecord(record);

    // Bare triangles have nothing that they could be recognised by, so each gets an id of its own.
    while (FixedText(record.id).empty() && entry.meshPath.empty() && Find(entry.id))
        entry.id = MakeNameGuid(entry.id, "");

    Geometry* known = Find(entry.id);
    Assign(known ? *known : m_geometries.emplace_back(), std::move(entry));
}

bool HostGeometries::UpdateGeometry(const GeometryRecord& record)
{
    GeometryEntry entry = FromHostGeometryRecord(record);
    Geometry* known = Find(entry.id);
    if (known)
        Assign(*known, std::move(entry));
    return known != nullptr;
}

// The order matters: instance.name and instance.localTransform still hold the values of the
// previous record while they are compared, and are replaced only afterwards.
void HostGeometries::Assign(Geometry& geometry, GeometryEntry entry)
{
    MachinePart& instance = geometry.instance;
    if (!entry.triangles.empty())
    {
        // Triangles win over a path. The exchange empties the entry's list, so the stored entry
        // keeps no second copy beside the mesh.
        SetMesh(instance, MakeMeshFromSoup(std::exchange(entry.triangles, {})));
        geometry.awaitsFile = false;
    }
    else if (entry.meshPath != instance.name || !instance.sourceMesh)
    {
        // Reached for a new path, and also for the same path while there is no mesh. A geometry
        // whose file gave none therefore has it read again when its record is sent again.
        SetMesh(instance, nullptr);
        geometry.awaitsFile = !entry.meshPath.empty();
    }

    if (const glm::mat4 placement = entry.PlacementMatrix(); placement != instance.localTransform)
    {
        instance.Place(placement);
        instance.stale = true;
    }
    instance.id = Qrx::Fnv1a(entry.id);
    instance.name = entry.meshPath;
    instance.kind = InstanceKind(entry.kind);
    instance.colour = entry.color;
    instance.visibility = entry.hidden == GeometryVisibility::Shown ? PartVisibility::Shown : PartVisibility::Hidden;
    instance.unit = entry.units != 0 ? MachineUnit::Imperial : MachineUnit::Metric;
    geometry.entry = std::move(entry);
    m_recordsVersion.Bump();
    Invalidate();
}

// The old meshes are parked here because destroying them is GL work, which has to wait for the
// render thread. Moving revolvedMesh out also leaves it null, so the sweep of the old mesh does
// not outlive its source.
void HostGeometries::SetMesh(MachinePart& instance, std::unique_ptr<Mesh> mesh)
{
    m_retiredMeshes.push_back(std::exchange(instance.sourceMesh, std::move(mesh)));
    m_retiredMeshes.push_back(std::move(instance.revolvedMesh));
    instance.stale = true;
    Invalidate();
}

void HostGeometries::RemoveGeometry(const std::string& id)
{
    if (Geometry* geometry = Find(id))
    {
        // Must come before the erase, which would otherwise destroy the meshes right here.
        SetMesh(geometry->instance, nullptr);
        m_geometries.erase(m_geometries.begin() + (geometry - m_geometries.data()));
        m_recordsVersion.Bump();
    }
}

void HostGeometries::SelectGeometry(const std::string& id)
{
    // The |= does not short-circuit, so every geometry is told, including the one that loses its
    // highlight.
    for (Geometry& geometry : m_geometries)
        m_changed |= geometry.instance.Select(geometry.entry.id == id);
}

void HostGeometries::AppendRecords(std::vector<GeometryRecord>& records) const
{
    for (const Geometry& geometry : m_geometries)
        records.push_back(ToHostGeometryRecord(geometry.entry));
}

bool HostGeometries::Has(GeometryKind kind) const
{
    return std::ranges::any_of(m_geometries, [kind](const Geometry& each) { return each.entry.kind == kind; });
}

bool HostGeometries::HasShown(GeometryKind kind) const
{
    return std::ranges::any_of(m_geometries, [kind](const Geometry& each)
                               { return each.entry.kind == kind && each.instance.IsShown(); });
}

std::vector<std::vector<std::uint8_t>> HostGeometries::ExportGeometries(std::span<const GeometryRecord> records) const
{
    std::vector<std::vector<std::uint8_t>> blobs;
    for (const GeometryRecord& record : records)
    {
        // The id is looked up as it stands; none is derived from the path here. A blob is added
        // for a missing mesh too, so that blobs[i] belongs to records[i].
        const Geometry* geometry = Find(WideToMultiByte(FixedText(record.id)));
        const bool hasMesh = record.kind != GeometryKind::MachineComponent && geometry && geometry->instance.sourceMesh;
        blobs.push_back(hasMesh ? WriteIdxList(geometry->instance.sourceMesh->indexedMesh)
                                : std::vector<std::uint8_t>());
    }
    return blobs;
}

bool HostGeometries::IsLoading() const
{
    return std::ranges::any_of(m_geometries, &Geometry::awaitsFile);
}

void HostGeometries::Update(const Kinematics& kinematics)
{
    // Meshes that are replaced further down in this call stay until the next one.
    m_retiredMeshes.clear();
    if (IsReady(m_loading))
        AttachLoadedMeshes();
    // Comes after the attaching, which makes m_loading invalid again and ends the wait of the
    // geometries served. Those added or changed during the last read thus start theirs in the same
    // call, and no more than one read is under way.
    if (!m_loading.valid() && IsLoading())
        LoadGeometryMeshes();
    if (m_spinning)
        UpdateSpinningGeometries(kinematics);
}

void HostGeometries::LoadGeometryMeshes()
{
    // The thread works on copies of the paths and does not touch m_geometries, which may change
    // meanwhile.
    std::vector<LoadedFile> files;
    for (const Geometry& geometry : m_geometries)
        if (geometry.awaitsFile)
            files.push_back({geometry.entry.meshPath, nullptr});

    const auto load = [](std::vector<LoadedFile> wanted)
    {
        // A file that is too much for the reader is one that cannot be read.
        try
        {
            Qrx::ParallelFor(wanted.size(), [&](std::size_t i) { wanted[i].mesh = LoadMeshFile(wanted[i].path); });
        }
        catch (...)
        {
            AddCurrentException(ErrorSource("LoadGeometryMeshes"));
        }
        // Meshes read before an exception are still handed back; the other files go back with
        // null.
        return wanted;
    };
    // A future from std::async waits for its task when it is destroyed, so destroying this object
    // waits for files still being read.
    m_loading = std::async(std::launch::async, load, std::move(files));
}

void HostGeometries::AttachLoadedMeshes()
{
    // The geometries may have changed while the files were read.
    for (LoadedFile& file : m_loading.get())
    {
        // Matched by path, not by position. If two geometries wait for the same path, the list has
        // it twice: the first mesh goes to the first of them and ends its wait, so the second mesh
        // finds the other. A file that nobody waits for any more is dropped.
        const auto waiting = std::ranges::find_if(m_geometries, [&](const Geometry& each)
                                                  { return each.awaitsFile && each.entry.meshPath == file.path; });
        if (waiting == m_geometries.end())
            continue;
        // A null mesh is attached as well. That ends the wait, so a file that cannot be read is
        // not tried again in every frame.
        SetMesh(waiting->instance, std::move(file.mesh));
        waiting->awaitsFile = false;
    }
}

void HostGeometries::UpdateSpinningGeometries(const Kinematics& kinematics)
{
    // The workpiece origin as seen from the spin centre: an origin at (10, 0, 0) and a centre at
    // (4, 0, 0) give a shift of (6, 0, 0).
    const glm::mat4 spin = glm::translate(glm::mat4(1.0f), kinematics.WorkpieceOrigin() - kinematics.SpinCentre());
    const bool spinMoved = std::exchange(m_spin, spin) != spin;
    for (Geometry& geometry : m_geometries)
    {
        // Only adds the mark, so one that SetMesh or Assign left is kept.
        geometry.instance.stale |= spinMoved;
        if (geometry.instance.kind != CollisionSideKind::None && UpdateRevolvedMesh(geometry.instance, spin))
            Invalidate();
    }
}

void HostGeometries::ApplyMoveTransforms(const MotionTransforms& transforms)
{
    for (Geometry& geometry : m_geometries)
    {
        MachinePart& instance = geometry.instance;
        const std::optional<glm::mat4> motion = MotionOf(instance, transforms);
        // The motion stands in for the whole placement, including its unit scale, which is
        // therefore put in again on the left.
        const glm::mat4 current =
            motion ? Qrx::GetUnitScaleMatrix(geometry.entry.units != 0) * *motion : instance.localTransform;
        // Only posing is asked for here; Pose finds out whether the picture changes.
        m_needsPosing |= std::exchange(instance.baseTransform, current) != current;
    }
}

void HostGeometries::Pose(const Kinematics& kinematics, const glm::mat4& machinePlacement)
{
    const glm::mat4 origin = glm::translate(glm::mat4(1.0f), kinematics.WorkpieceOrigin());
    for (Geometry& geometry : m_geometries)
    {
        MachinePart& instance = geometry.instance;
        instance.axis = CarryingAxis(geometry.entry.axis, kinematics);
        // Read from the right: the base transform, the shift to the workpiece origin, then the
        // movement of the axis.
        instance.posedTransform = kinematics.AxisTransform(instance.axis) * origin * instance.baseTransform;

        const glm::mat4 model = machinePlacement * instance.posedTransform;
        // Compared before SetModelMatrix replaces the old matrix. A part without a mesh changes
        // nothing in the picture.
        m_changed |= instance.sourceMesh && instance.sourceMesh->model != model;
        SetModelMatrix(instance, model);
    }
    m_needsPosing = false;
}

Qrx::AABB HostGeometries::BoundsIn(const glm::mat4& frame) const
{
    // Inverse and product are taken in double and rounded once at the end, so that large
    // translations which cancel out cost few digits.
    const glm::dmat4 fromScene = glm::inverse(glm::dmat4(frame));
    Qrx::AABB bounds;
    for (const Geometry& geometry : m_geometries)
        if (const Mesh* mesh = geometry.instance.sourceMesh.get(); mesh && geometry.instance.IsShown())
            bounds.Extend(mesh->indexedMesh.Bounds().Transformed(glm::mat4(fromScene * glm::dmat4(mesh->model))));
    return bounds;
}

Qrx::AABB HostGeometries::PartBounds() const
{
    const MachinePart* part = TargetPart();
    // TargetPart returns only parts with a mesh, so sourceMesh needs no test. localTransform
    // leaves out axis and toolpath motion.
    return part ? part->sourceMesh->indexedMesh.Bounds().Transformed(part->localTransform) : Qrx::AABB();
}

const MachinePart* HostGeometries::TargetPart() const
{
    for (const Geometry& geometry : m_geometries)
        if (geometry.instance.kind == CollisionSideKind::Workpiece && geometry.instance.sourceMesh)
            return &geometry.instance;
    return nullptr;
}

void HostGeometries::DrawGeometries(Camera& camera, float dim, bool revolved)
{
    if (m_geometries.empty())
        return;
    PartPainter painter(camera, dim);
    for (const Geometry& geometry : m_geometries)
        if (Mesh* mesh = geometry.instance.DisplayMesh(revolved); mesh && geometry.instance.IsShown())
            painter.Draw(geometry.instance, *mesh);
}

void HostGeometries::DrawGeometriesClipped(Camera& camera, const std::optional<SectionPlane>& section, bool revolved)
{
    for (const Geometry& geometry : m_geometries)
    {
        Mesh* mesh = geometry.instance.DisplayMesh(revolved);
        if (!mesh || !geometry.instance.IsShown())
            continue;

        // Fixtures stay whole. Without a section this pass only takes the plane off the meshes and
        // draws nothing.
        const bool clipped = section && geometry.instance.kind == CollisionSideKind::Workpiece;
        SetSectionPlane(*mesh, clipped ? section : std::nullopt);
        if (!clipped)
            continue;

        const ScopedSectionStencil stencil(true, kWorkpieceStencilBit);
        // The draw is wanted for its stencil and depth alone. The mask is GL state that persists,
        // so it has to be opened again before anything visible is drawn.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        PartPainter(camera, 1.0f).Draw(geometry.instance, *mesh);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }
}

} // namespace Ostrel
