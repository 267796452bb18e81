// The life of a machine and its pose. Loading, drawing, mounting and the host's records have files of their own.

#include "Ostrel/machine/Machine.h"

#include "Ostrel/camera/AxesIndicator.h"

namespace Ostrel
{

Machine::~Machine() = default;

// Retiring only moves the meshes to the waiting list, so the deletion has to follow it here, while
// the context still exists.
void Machine::Shutdown()
{
    RetireParts();
    DeleteRetiredMeshes();
    m_slotIndicators.clear();
    m_shadersReady = false;
}

// Leaves the part without meshes. The collision pairs keep plain pointers to them, so
// `RefreshCollisionPairs` must run before the retired meshes are deleted.
void Machine::RetireMeshes(MachinePart& part)
{
    m_retiredMeshes.push_back(std::move(part.sourceMesh));
    m_retiredMeshes.push_back(std::move(part.revolvedMesh));
}

void Machine::RetireParts()
{
    for (MachinePart& part : m_parts)
        RetireMeshes(part);
    m_parts.clear();
    m_recordsVersion.Bump();
    m_spindleOutline.clear();
    m_slotToolsMounted = false;
    RefreshCollisionPairs();
    Invalidate();
}

void Machine::DeleteRetiredMeshes()
{
    m_retiredMeshes.clear();
}

bool Machine::SetAxisPositions(const ToolPosition& point, bool workpieceFixed, bool turningNow)
{
    const PoseInput input{point, point.toolFrame, workpieceFixed, turningNow};
    if (input == m_pose && !m_poseDirty)
        return false;

    m_pose = input;
    m_posedFromAxisValues = false;
    m_kinematics.SetToolPosition(point);
    return FinishPose();
}

// `PoseInput` does not hold the axis values, so they are compared with those in the kinematics.
// The empty point makes this pose differ from any that was set from a playback point.
bool Machine::SetMoveAxisValues(const MachinePosition& values, bool workpieceFixed, bool turningNow,
                                const glm::dmat3& toolFrame)
{
    const PoseInput input{std::nullopt, toolFrame, workpieceFixed, turningNow};
    if (input == m_pose && values == m_kinematics.AxisValues() && !m_poseDirty)
        return false;

    m_pose = input;
    m_posedFromAxisValues = true;
    m_kinematics.SetAxisValues(values, toolFrame);
    return FinishPose();
}

bool Machine::SetAxisValues(const AxisValueMap& values, bool workpieceFixed)
{
    // An empty map brings no new values; with a dirty pose it still goes through, which is how
    // `UpdatePose` repeats a pose given by axis values.
    if (values.empty() && !m_poseDirty)
        return false;

    // The playback point stays stored, so that this pose holds until playback moves.
    m_pose.workpieceFixed = workpieceFixed;
    m_posedFromAxisValues = true;
    m_kinematics.SetAxisValueMap(values, m_pose.toolFrame);
    return FinishPose();
}

bool Machine::UpdatePose()
{
    if (m_posedFromAxisValues)
        return SetAxisValues({}, m_pose.workpieceFixed);
    // The flag is false only after `SetAxisPositions` has stored a point, so there is one to read.
    // It is copied because that method overwrites `m_pose` while still using its argument.
    return SetAxisPositions(ToolPosition(*m_pose.point), m_pose.workpieceFixed, m_pose.turningNow);
}

// The common end of the three pose setters, called once the kinematics have their new values. It
// clears the dirty flag that lets them skip an unchanged pose.
bool Machine::FinishPose()
{
    m_poseDirty = false;
    m_changed = true;
    if (m_pose.workpieceFixed)
    {
        // The inverse cancels the table's own transform. The parts are not on display in this
        // case, so they keep the transforms of an earlier pose.
        m_kinematics.ApplyModelMatrix(glm::inverse(m_kinematics.TableTransform()));
        return true;
    }

    // Without a table to look at, its offset would only turn the workpiece for no visible reason.
    if (m_parts.empty() && m_kinematics.TableOffsetTransform())
        m_kinematics.ApplyModelMatrix(*m_kinematics.TableOffsetTransform());
    UpdatePartTransforms();
    return true;
}

void Machine::UpdatePartTransforms()
{
    for (MachinePart& part : m_parts)
    {
        // Read from right to left: the part's base placement, then the motion of its axis. The
        // model matrix is applied only for drawing, so `posedTransform` stays in machine
        // coordinates.
        part.posedTransform = m_kinematics.AxisTransform(part.axis) * part.baseTransform;
        SetModelMatrix(part, m_modelMatrix * part.posedTransform);
    }

    const glm::mat4 turret = m_modelMatrix * m_kinematics.AxisTransform(AxisLetterCode::T);
    for (const SlotIndicator& slot : m_slotIndicators)
        slot.indicator->SetTransform(turret * slot.placement);
}

bool Machine::SetToolMountTransforms(const ToolMountTransformMap& mounts)
{
    if (mounts == m_kinematics.ToolMountTransforms())
        return false;
    m_kinematics.SetToolMountTransforms(mounts);
    Invalidate();
    return true;
}

void Machine::SetSpindleAngle(double angle)
{
    if (angle == m_kinematics.AxisValues()[AxisLetterCode::S])
        return;
    m_kinematics.SetSpindleAngle(angle);
    Invalidate();
}

// The exchange stores the new matrix and hands back the old one for the comparison, so an equal
// matrix causes no new pose.
void Machine::SetAxisTransformation(const glm::mat4& matrix)
{
    if (std::exchange(m_modelMatrix, matrix) != matrix)
        Invalidate();
}

void Machine::SetUserOrigin(const glm::vec3& origin)
{
    if (m_kinematics.UserOrigin() == origin)
        return;
    m_kinematics.SetUserOrigin(origin);
    m_recordsVersion.Bump(); // The parts' positions are given from it.
    Invalidate();
}

void Machine::ConfigureRotaryTransform(bool directionMode)
{
    m_kinematics.ConfigureRotaryTransform(directionMode);
    Invalidate();
}

Qrx::AABB Machine::GetBounds() const
{
    Qrx::AABB bounds;
    for (const MachinePart& part : m_parts)
        if (part.IsShown() && part.sourceMesh)
            bounds.Extend(part.sourceMesh->indexedMesh.Bounds().Transformed(part.sourceMesh->model));
    return bounds;
}

void Machine::SetCollideHiddenParts(bool collide)
{
    m_collideHiddenParts = collide;
    RefreshCollisionPairs();
}

// Must run whenever parts, their meshes or their visibility change, because the pairs only borrow
// the mesh pointers.
void Machine::RefreshCollisionPairs()
{
    for (CollisionPair& pair : m_description.collisionPairs)
        for (CollisionSide* side : {&pair.first, &pair.second})
        {
            // Cleared before any test, so a side that is skipped below, or whose part does not
            // take part, ends up with no mesh rather than a stale pointer.
            side->sourceMesh = side->revolvedMesh = nullptr;
            // Until the models are loaded there are no parts, and every index is out of range;
            // with three parts, index 3 is skipped too.
            if (side->kind != CollisionSideKind::MachineModel || side->modelIndex >= std::ssize(m_parts))
                continue;

            const MachinePart& part = m_parts[side->modelIndex];
            side->partId = part.id;
            side->axis = part.axis;
            side->unit = part.unit;
            side->transform = part.localTransform;
            // Shown parts always collide, those with `PartVisibility::Hidden` only when the
            // setting asks for it, and any other part that is not shown never does.
            if (part.IsShown() || (part.visibility == PartVisibility::Hidden && m_collideHiddenParts))
            {
                side->sourceMesh = part.sourceMesh.get();
                side->revolvedMesh = part.revolvedMesh.get();
            }
        }
}

} // namespace Ostrel
