/// Placing everything that moves with the playback position.
#include "Ostrel/render/Render.h"

#include "Ostrel/camera/AxesIndicator.h"
#include "Ostrel/camera/BoxRenderer.h"
#include "Ostrel/camera/Camera.h"
#include "Ostrel/camera/Gnomon.h"
#include "Ostrel/machine/Machine.h"
#include "Ostrel/render/steps/Pose.h"
#include "Ostrel/stock/SimulationWorkspace.h"
#include "Ostrel/toolpath/ToolpathData.h"
#include "Ostrel/tools/ToolAssembly.h"
#include "Ostrel/ui/UIManager.h"

#include <glm/gtc/matrix_transform.hpp>

#include <numbers>

namespace Ostrel
{
namespace
{

// The same tolerance serves three quantities: the fraction of a move, the spindle's speed and the
// length of the tool tip's shift.
constexpr double kNegligible = 1e-9;
constexpr double kFullTurn = 2.0 * std::numbers::pi;

/// Any faster, and the spindle would seem to stand or to turn backwards.
constexpr double kMaxSpindleStep = kFullTurn / 15.0;

// A move flagged both as turning and as oriented does not count here, whereas AnimateSpindle
// stands the spindle still for either flag.
bool IsLatheMove(uint8_t flags)
{
    return (flags & MoveFlag::Turning) && !(flags & MoveFlag::Oriented);
}

/// A machine moves each of its axes evenly through a rapid, so with rotary axes the tool leaves the straight line.
bool IsInsideRapid(const MoveState& state)
{
    // At a fraction of 0 or 1 a blend would only give back one end's own axis values, so those
    // positions are left to the direct way.
    return state.endMove.type == MoveType::Rapid && state.endIndex != state.startIndex &&
           state.fraction > kNegligible && state.fraction < 1.0 - kNegligible;
}

// Solves the kinematics at both ends of the move and blends the results axis by axis. An axis at
// 10 at the start and 50 at the end stands at 20 at a fraction of 0.25. The point is taken by
// value: the lambda overwrites its position, orientation and auxiliary values, while the tool
// number and tool frame stay the same for both ends.
MachinePosition BlendAxisValues(const Kinematics& kinematics, ToolPosition point, const MoveState& state)
{
    const auto valuesAt = [&](const glm::dvec3& position, const glm::dvec3& orientation, const glm::dvec3& auxiliary)
    {
        point.position = position;
        point.orientation = orientation;
        point.auxiliary = auxiliary;
        return kinematics.GetMachinePosition(point);
    };
    const glm::dvec3 endOrientation = ToolAxisOf(state.endMove);
    const MachinePosition end = valuesAt(EndOf(state.endMove), endOrientation, state.endAuxiliary);
    // The start's orientation is reckoned back from the end's, so the two differ by exactly the
    // change that the move state holds.
    MachinePosition values =
        valuesAt(EndOf(state.startMove), endOrientation - state.toolAxisChange, state.startAuxiliary);

    // The values hold the start's axes until they are overwritten here. The blend does not wrap
    // round: from 350 to 10, half way is 180.
    for (size_t axis = 0; axis < kAxisLetterCount; ++axis)
        values.elements[axis] = std::lerp(values.elements[axis], end.elements[axis], state.fraction);
    return values;
}

} // namespace

void Render::UpdateWorkspaceAndMachineParts()
{
    m_workspace->Update(m_machine.Model().GetKinematics(), GetMachineBaseTransform());
    m_machine.Model().BakeTablePartMeshes();

    // The stock's change is asked first, so that the short circuit cannot skip it while the
    // tailstock is pending.
    if (m_workspace->TakeStockChanged() || m_machine.Model().TailstockPending())
    {
        AABB workpiece = m_workspace->Geometries().PartBounds();
        workpiece.Extend(m_workspace->GetStockBounds());
        m_machine.Model().UpdateTailstock(workpiece);
    }
}

// Poses the machine again only when the position, the machine's visibility, the machine's own
// state or the workspace calls for it. The tool, which may be null, gets its placement on every
// call, since it need not be the one of the last call.
void Render::UpdatePose(double position, ToolAssembly* tool)
{
    const bool machineShown = m_ui->GetState().machineShown;
    if (m_pose.position != position || m_pose.machineShown != machineShown || m_machine.Model().IsPoseDirty() ||
        m_workspace->NeedsPosing())
    {
        // Both are recorded before posing, because PoseOnToolpath reads from the record whether
        // the machine is shown.
        m_pose.position = position;
        m_pose.machineShown = machineShown;
        PlaceWorkpiece(PoseOnToolpath(position, tool));
    }

    if (tool)
        tool->SetPose(m_machine.ToolPlacement());
}

// Returns the answer of the machine's posing call, which PlaceWorkpiece takes as whether the
// machine moved. Without a toolpath a default move state stands in; it has to be invalid, as
// everything after the check dereferences the toolpath.
bool Render::PoseOnToolpath(double position, const ToolAssembly* tool)
{
    ToolpathData* const toolpath = GetToolpath();
    const MoveState state = toolpath ? toolpath->GetMoveState(toolpath->times, position, false) : MoveState();
    if (!state.valid)
    {
        m_pose.turningNow = false;
        m_workspace->ApplyMoveTransforms({});
        return m_machine.Model().UpdatePose();
    }
    // The transforms and the flags are both looked up by the move's end index, so they belong to
    // the same move.
    m_workspace->ApplyMoveTransforms(toolpath->motionTrack.GetTransformsAt(state.endIndex));

    const InterpolatedMove move = state.Interpolate();
    ToolPosition point{.position = move.position,
                       .orientation = move.toolAxis,
                       .auxiliary = move.auxiliary,
                       .toolNumber = tool ? static_cast<int32_t>(tool->Record().toolNumber) : 0,
                       .turningMove = IsLatheMove(toolpath->flags[state.endIndex])};

    // A tool's own orientation reaches the machine through its mount.
    if (!tool || !tool->Record().orientation.valid)
        point.toolFrame = toolpath->GetToolOrientationAt(state.endIndex);

    const bool workpieceFixed = !m_pose.machineShown;
    // The comparison is exact: a turning move counts as turning only strictly between the start
    // and the end of the toolpath.
    m_pose.turningNow = point.turningMove && position != 0.0 && position != 1.0;

    const Kinematics& kinematics = m_machine.Model().GetKinematics();
    // Only inside a rapid on a machine with rotary axes are finished axis values handed over.
    // Otherwise the machine gets the interpolated point and finds the axes from it.
    if (kinematics.HasRotaryAxis() && !m_hints.toolAxisIsDirection && IsInsideRapid(state))
        return m_machine.Model().SetMoveAxisValues(BlendAxisValues(kinematics, point, state), workpieceFixed,
                                                   m_pose.turningNow, point.toolFrame);
    return m_machine.Model().SetAxisPositions(point, workpieceFixed, m_pose.turningNow);
}

void Render::PlaceWorkpiece(bool machineMoved)
{
    // The workspace is asked again here because the move transforms have been applied since: the
    // workpiece may need placing although the machine stood still.
    if (machineMoved || m_workspace->NeedsPosing())
        m_workspace->UpdateWorkpieceTransforms(m_machine.Model().GetKinematics(), GetMachineBaseTransform());
}

void Render::UpdateOverlayTransforms()
{
    FollowToolWithCamera({*m_camera, m_machine, m_pose, *m_ui});

    const glm::mat4 table = m_machine.TablePlacement();
    // The translation is multiplied on the right, so the offset is measured along the table's own
    // axes: with the table turned 90 degrees about Z, an offset of 10 in X points along Y.
    const glm::mat4 workpiece = glm::translate(table, m_origin.Offset());
    m_cornerAxes->SetTransform(table);
    m_machineAxes->SetTransform(GetMachineBaseTransform());
    m_workpieceAxes->SetTransform(workpiece);
    m_workpieceGizmo->placement = table;

    m_toolpath.Place(table);
    // The new placement is stored in any case, and the flag is only ever raised here, so a change
    // still waiting to be drawn is not lost.
    m_boxRenderer->changed |= std::exchange(m_boxRenderer->model, table) != table;
}

bool AnimateSpindle(const SpindleAnimation& parts)
{
    const ToolpathData* const toolpath = parts.toolpath;
    if (!toolpath)
        return false;

    const double position = parts.ui.GetPlaybackTime();
    const int move = toolpath->FindMoveAtTime(position);
    const double speed = toolpath->SpindleSpeedAt(move);
    if (std::abs(speed) <= kNegligible || toolpath->flags[move] & (MoveFlag::Turning | MoveFlag::Oriented))
    {
        parts.machine.SetSpindleAngle(0.0);
        return false;
    }
    // A pause leaves the angle as it is, unlike a move without a turn, which sets it to zero.
    if (!parts.ui.IsPlaying())
        return false;

    const double time = position * toolpath->TotalTime();
    const double elapsed = time - std::exchange(parts.playback.spindleTime, time);
    const double step = std::clamp(-speed * elapsed / kFullTurn, -kMaxSpindleStep, kMaxSpindleStep);
    // The step is in radians and the axis value in degrees. The limit of a fifteenth of a turn
    // lets at most 24 degrees be added in a frame, either way.
    parts.machine.SetSpindleAngle(parts.machine.GetKinematics().AxisValues()[AxisLetterCode::S] + glm::degrees(step));
    return true;
}

void FollowToolWithCamera(const ToolFollowing& parts)
{
    Camera& camera = parts.camera;
    PoseState& pose = parts.pose;
    const Machine& machine = parts.machine.Model();
    camera.toolOrientation = glm::mat3(parts.machine.ToolPlacement());
    const glm::dvec3 tip = glm::dmat4(machine.ModelMatrix()) * machine.GetKinematics().ToolTransform()[3];
    // The tip is recorded on every call, also while the camera does not follow, so that switching
    // the following on does not make up for all the earlier movement at once. On the first call
    // there is no earlier tip, and the shift is zero.
    const glm::dvec3 shift = tip - std::exchange(pose.toolTip, tip).value_or(tip);

    // Showing or hiding the machine changes what stands still; the tool then keeps its place on the screen.
    const bool machineToggled = std::exchange(pose.machineShownToCamera, pose.machineShown) != pose.machineShown;
    if (!(machineToggled || parts.ui.GetState().trackTool) || glm::length(shift) <= kNegligible)
        return;

    camera.pose.eye += shift;
    if (camera.animation)
    {
        // Both ends of a running animation move along, or its next step would bring the eye back
        // to the old path.
        camera.animation->start.eye += shift;
        camera.animation->target.eye += shift;
    }
}

} // namespace Ostrel
