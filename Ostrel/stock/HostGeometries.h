#pragma once

#include "Ostrel/host/ChangeVersion.h"
#include "Ostrel/machine/MachinePart.h"
#include "Ostrel/stock/GeometryEntry.h"
#include "Ostrel/stock/SectionPlane.h"
#include "Quarrix/Source/math/AABB.h"

#include <future>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace Ostrel
{

class Camera;
class Kinematics;
struct MotionTransforms;

/// The workpieces and fixtures of a view. They ride a machine axis, follow the toolpath's motion track, and show as
/// surfaces of revolution while the spindle turns them.
///
/// Used under the view lock. Only the members marked so do GL work; meshes that the others replace wait for `Update`.
class HostGeometries
{
public:
    // ---- The host's records

    /// Replaces the geometry with the record's id, or appends one. A mesh file is read on another thread, unless the
    /// geometry already has the mesh of that file.
    void AddGeometry(const GeometryRecord& record);

    /// As AddGeometry, but false for an unknown id. A record without triangles or path keeps the triangles given
    /// before.
    bool UpdateGeometry(const GeometryRecord& record);

    void RemoveGeometry(const std::string& id);

    /// Highlights the geometry with this id, and no other.
    void SelectGeometry(const std::string& id);

    void AppendRecords(std::vector<GeometryRecord>& records) const;

    /// Changes whenever what AppendRecords gives does.
    uint64_t RecordsVersion() const { return m_recordsVersion.Value(); }
    bool Has(GeometryKind kind) const;
    bool HasShown(GeometryKind kind) const;

    /// For each record its mesh as an ".idxlist" blob; empty for machine components and missing meshes.
    std::vector<std::vector<std::uint8_t>> ExportGeometries(std::span<const GeometryRecord> records) const;

    /// Whether some mesh file is still to be read or attached.
    bool IsLoading() const;

    // ---- The frame

    /// Render thread. Starts and collects the reading of files, keeps the revolved meshes current and frees old ones.
    void Update(const Kinematics& kinematics);

    /// Whether the toolpath has moves that spin the workpiece.
    void SetSpinning(bool spinning) { m_spinning = spinning; }

    void ApplyMoveTransforms(const MotionTransforms& transforms);

    /// Places every geometry on its axis. `machinePlacement` takes machine coordinates to the scene.
    void Pose(const Kinematics& kinematics, const glm::mat4& machinePlacement);
    bool NeedsPosing() const { return m_needsPosing; }

    /// Whether the picture has changed since the last call.
    bool TakeChanged() { return std::exchange(m_changed, false); }

    /// Whether meshes or placements have changed since the last call.
    bool TakeShapesChanged() { return std::exchange(m_shapesChanged, false); }

    /// Around the shown geometries, in the scene.
    Qrx::AABB SceneBounds() const { return BoundsIn(glm::mat4(1.0f)); }

    /// Around the shown geometries, in `frame`, which leads to the scene. Each mesh's own box is carried into it, so
    /// that a frame turned against the scene does not widen the result.
    Qrx::AABB BoundsIn(const glm::mat4& frame) const;

    /// Around the target part, relative to the workpiece origin.
    Qrx::AABB PartBounds() const;

    /// The first workpiece that has a mesh, or null.
    const MachinePart* TargetPart() const;

    // ---- Drawing (render thread). `revolved` shows spinning geometries as what they sweep.

    void DrawGeometries(Camera& camera, float dim, bool revolved);

    /// Gives the workpieces the section plane, or takes it away, for this and later draws. Where the plane opens one,
    /// bit 1 of the stencil buffer is set for the plane to fill. No colour is drawn; clear the depth afterwards.
    void DrawGeometriesClipped(Camera& camera, const std::optional<SectionPlane>& section, bool revolved);

private:
    struct Geometry
    {
        GeometryEntry entry;
        MachinePart instance;
        bool awaitsFile = false;
    };

    struct LoadedFile
    {
        std::string path;
        std::unique_ptr<Mesh> mesh;
    };

    Geometry* Find(const std::string& id);
    const Geometry* Find(const std::string& id) const;
    void Assign(Geometry& geometry, GeometryEntry entry);
    void SetMesh(MachinePart& instance, std::unique_ptr<Mesh> mesh);
    void LoadGeometryMeshes();
    void AttachLoadedMeshes();
    void UpdateSpinningGeometries(const Kinematics& kinematics);
    void Invalidate() { m_changed = m_shapesChanged = m_needsPosing = true; }

    std::vector<Geometry> m_geometries;
    std::vector<std::unique_ptr<Mesh>> m_retiredMeshes;
    std::future<std::vector<LoadedFile>> m_loading;
    ChangeVersion m_recordsVersion;
    glm::mat4 m_spin{1.0f}; ///< That the revolved meshes were made for.
    bool m_spinning = false;
    bool m_needsPosing = false;
    bool m_changed = false;
    bool m_shapesChanged = false;
};

} // namespace Ostrel
