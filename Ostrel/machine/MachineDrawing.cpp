// Drawing a machine, its slot indicators, and finding the point under the cursor.

#include "Ostrel/machine/Machine.h"

#include "Ostrel/camera/AxesIndicator.h"
#include "Ostrel/camera/Camera.h"
#include "Ostrel/machine/MachineProgram.h"
#include "Ostrel/tools/ToolProgram.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Ostrel
{
namespace
{

// The proportions of a slot's tripod.
constexpr double kShaftRadius = 2.0;
constexpr double kShaftLength = 25.0;
constexpr double kConeRadius = 4.0;
constexpr double kConeLength = 10.0;
constexpr unsigned kFacetDegrees = 10;

} // namespace

void Machine::InitShaders()
{
    // Load clears the flag again, so after each new definition Draw returns at once until this has
    // run.
    CreateMachineProgram();
    CreateToolProgram();
    m_shadersReady = true;
}

void Machine::Draw(float dim, Camera& camera, bool drawSlotTools)
{
    if (!m_shadersReady)
        return;

    PartPainter painter(camera, dim);
    bool slotToolsDrawn = false;
    for (const MachinePart& part : m_parts)
    {
        const bool slotTools = part.kind == CollisionSideKind::RevolverTools;
        Mesh* mesh = part.DisplayMesh(ShowsRevolvedMeshes());
        if (!mesh || !part.IsShown() || (slotTools && !drawSlotTools))
            continue;
        painter.Draw(part, *mesh);
        slotToolsDrawn = slotToolsDrawn || slotTools;
    }

    // The cursor point comes after the parts and before the indicators, so the depth under the
    // cursor belongs to a part and not to a tripod drawn over it.
    if (m_cursorTracking)
        UpdateCursorPoint(camera);
    if (slotToolsDrawn)
        for (const SlotIndicator& slot : m_slotIndicators)
            slot.indicator->Draw(camera, false);
}

void Machine::SetCursorTracking(bool tracking)
{
    // Switching off also drops the last point, so no stale position outlives the tracking.
    m_cursorTracking = tracking;
    if (!tracking)
        m_cursorPoint.reset();
}

void Machine::UpdateCursorPoint(Camera& camera)
{
    camera.CaptureDepth();
    // Cleared first, so a cursor with no depth beneath it leaves no point instead of the previous
    // one.
    m_cursorPoint.reset();
    if (const std::optional<double> depth = camera.ReadDepthUnderCursor(false, false))
    {
        const glm::dvec3 world = camera.ScreenToWorld(camera.cursor.x, camera.cursor.y, *depth);
        // Undoing the model matrix and the table's pose gives the point in the table's own
        // coordinates, where it stays put when the table moves.
        m_cursorPoint =
            glm::inverse(glm::dmat4(m_modelMatrix) * m_kinematics.TableTransform()) * glm::dvec4(world, 1.0);
    }
}

void Machine::UpdateAxisIndicators(bool show, const SlotAssignments& assignments)
{
    m_slotIndicators.clear();
    Invalidate();
    if (!show)
        return;

    const RevolverMounts& revolver = GetRevolverMounts();
    for (const MachineAxis* turret : CollectTurretAxes())
        for (const auto& [slot, position] : turret->slots)
        {
            // The mount is applied last: the holder's default orientation turns the tripod within
            // the slot, and the mount then carries it to the turret.
            const glm::dmat4 frame =
                turret->GetSlotTransform(slot).mount * glm::dmat4(ByColumns(revolver.defaultOrientation));
            m_slotIndicators.push_back(
                {std::make_unique<AxesIndicator>(kShaftRadius, kShaftLength, kConeRadius, kConeLength, kFacetDegrees),
                 frame});

            // A slot without an assignment, or with a holder index past the end of the mounts,
            // gets the first tripod alone. The second one is shifted along the slot frame's own
            // axes, because the translation is multiplied on the right.
            const auto holder = assignments.find(static_cast<uint32_t>(slot));
            if (holder != assignments.end() && holder->second < revolver.mounts.size())
                m_slotIndicators.push_back({std::make_unique<AxesIndicator>(kShaftRadius),
                                            glm::translate(frame, revolver.mounts[holder->second].offset)});
        }
}

} // namespace Ostrel
