#pragma once

#include "Ostrel/Machine.h"
#include "Ostrel/geometry/Mesh.h"
#include "Ostrel/kinematics/AxisCodes.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace Ostrel
{

/// What a part, or one side of a collision pair, stands for.
enum class CollisionSideKind : uint32_t
{
    Workpiece,
    Fixture,
    MachineModel,
    Tool,
    RevolverTools,
    None
};

enum class PartVisibility : uint32_t
{
    Shown,
    Hidden,  ///< Not drawn; it may still take part in collision checks.
    Excluded ///< Takes part in nothing.
};

/// A solid of the scene that rides a machine axis: a part of the machine, or a workpiece or fixture of the host.
/// Once drawn, its meshes own GL objects and must be destroyed on the render thread.
struct MachinePart
{
    CollisionSideKind kind = CollisionSideKind::None;
    std::unique_ptr<Mesh> sourceMesh;   ///< As loaded, in the part's own coordinates; null when that failed.
    std::unique_ptr<Mesh> revolvedMesh; ///< What the part sweeps while it spins.
    bool stale = true;                  ///< The revolved mesh no longer fits the source mesh or its placement.

    glm::mat4 localTransform{1.0f}; ///< Unit scale and placement on the axis.
    glm::mat4 baseTransform{1.0f};  ///< What the pose starts from: the local transform, or a per-move one.
    glm::mat4 posedTransform{1.0f}; ///< Into machine coordinates.

    glm::vec3 colour{1.0f};
    PartVisibility visibility = PartVisibility::Shown;
    MachineUnit unit = MachineUnit::Metric; ///< Of the mesh file.
    uint64_t id = 0;                        ///< FNV-1a hash of the id text by which the host addresses it.
    std::string name;                       ///< The mesh file's path.
    AxisLetterCode axis = AxisLetterCode::None;

    bool IsShown() const { return visibility == PartVisibility::Shown; }
    bool IsSelected() const { return sourceMesh && sourceMesh->selected; }

    /// Sets the local transform, and the other two with it.
    void Place(const glm::mat4& transform);

    /// Returns whether that changed anything.
    bool Select(bool selected);

    /// The revolved mesh while `spinning`, if there is one; else the source mesh, which may be null.
    Mesh* DisplayMesh(bool spinning) const;
};

/// Rebuilds the revolved mesh when it is missing or stale, and returns whether it did. `spin` maps the coordinates of
/// the part's axis to a frame that spins about its z. It does no GL work.
bool UpdateRevolvedMesh(MachinePart& part, const glm::mat4& spin);

/// Sets the matrix with which the part's meshes are drawn.
void SetModelMatrix(MachinePart& part, const glm::mat4& matrix);

} // namespace Ostrel
