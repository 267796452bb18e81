/// Filling the panels that tell where the tool and the machine's axes are.
#include "Ostrel/render/Render.h"

#include "Ostrel/machine/Machine.h"
#include "Ostrel/render/steps/Picking.h"
#include "Ostrel/render/steps/PositionInfo.h"
#include "Ostrel/toolpath/ToolpathRenderer.h"
#include "Ostrel/tools/ToolAssembly.h"
#include "Ostrel/ui/UIManager.h"
#include "Ostrel/ui/UiTextRecord.h"

namespace Ostrel
{
namespace
{

// A record holds from its first move on. If the first record begins at move 5, move 3 gets an
// empty text, even when the search offers that record.
std::u16string TextInForce(const std::vector<MoveTextRecord>& records, uint32_t move)
{
    const int index = FindMoveTextRecord(records, move);
    return index >= 0 && records[index].firstMove <= move ? std::u16string(TextOf(records[index])) : u"";
}

/// The move's end, and the state of the program as the move begins.
UiTextRecord DescribeMove(const ToolpathData& toolpath, int move)
{
    // The first move has none before it and stands in for its own predecessor, so its start equals
    // its end.
    const int before = std::max(move - 1, 0);
    // The cast turns a negative index into a huge one, so the single comparison with the size
    // below also covers a move without an operation, which gets number 0.
    const auto operation = static_cast<size_t>(toolpath.OperationIndexAfter(move));

    UiTextRecord record;
    record.move = toolpath.secondaryMoves[move];
    record.moveStart = EndOf(toolpath.secondaryMoves[before]);
    record.position = EndOf(record.move);
    record.rotaryValues = ToolAxisOf(record.move);
    record.showFeed = toolpath.feedGiven;
    record.showSpindleSpeed = toolpath.spindleGiven;
    record.feed = toolpath.feeds[move];
    record.spindleSpeed = toolpath.SpindleSpeedAt(move);
    record.distance = toolpath.CumulativeDistance(before);
    record.totalDistance = toolpath.TotalDistance();
    record.time = toolpath.CumulativeTime(before);
    record.totalTime = toolpath.TotalTime();
    record.operationNumber = operation < toolpath.operations.size() ? toolpath.operations[operation].number : 0;
    record.operationName = TextInForce(toolpath.operationNames, move);
    record.coolant = TextInForce(toolpath.coolantTexts, move);
    record.cycle = TextInForce(toolpath.cycleTexts, move);
    return record;
}

// Replaces the values of the move's ends by those at the position. It needs the totals that
// DescribeMove has filled in, as the position is a share of the whole time: 0.25 of a total of 8
// gives a time of 2. The distance likewise comes as a share and is scaled by its total.
void AdvanceToPosition(UiTextRecord& record, const ToolpathData& toolpath, double position)
{
    const InterpolatedMove state = toolpath.GetMoveState(toolpath.times, position, true).Interpolate();
    record.position = state.position;
    record.rotaryValues = state.toolAxis;
    record.distance = toolpath.DistanceAtTime(position) * record.totalDistance;
    record.time = position * record.totalTime;
}

/// A machine may stand elsewhere than the toolpath says: the user can move its axes. The position is the machine's
/// own, of the tool's tip, from the origin.
void TakeMachineValues(UiTextRecord& record, const Kinematics& kinematics)
{
    const glm::dvec3 tip = kinematics.ToolTransform()[3];
    const MachinePosition& axes = kinematics.AxisValues();
    record.position = tip - glm::dvec3(kinematics.UserOrigin().value_or(glm::vec3(0.0f)));
    // The axis values are in degrees, while the record keeps its rotary values in radians.
    record.rotaryValues =
        glm::radians(glm::dvec3(axes[AxisLetterCode::A], axes[AxisLetterCode::B], axes[AxisLetterCode::C]));
    // This overrides what the renderer's highlight flag had set.
    record.showMoveInfo = false;
}

} // namespace

void Render::UpdatePositionInfo(const ToolAssembly* tool, double position)
{
    ToolpathData* const toolpath = GetToolpath();
    if (!toolpath || toolpath->MoveCount() == 0)
        return;

    // A move under the pointer takes precedence over the playback position. The record then keeps
    // the values of that move's end, and the machine's are left out, since it stands at the
    // playback position and not at the hovered move.
    const bool hovered = EndPointOf(GetToolpath(), m_hover.move).has_value();
    UiTextRecord record = DescribeMove(*toolpath, hovered ? *m_hover.move : toolpath->FindMoveAtTime(position));
    record.isSelectedPosition = hovered;
    record.showMoveInfo = m_toolpath.Renderer()->flags.highlightMove;
    if (tool)
    {
        record.hasTool = true;
        record.toolNumber = tool->Record().toolNumber;
        record.toolName = tool->Record().name;
    }

    const Kinematics& kinematics = m_machine.Model().GetKinematics();
    if (!hovered)
    {
        AdvanceToPosition(record, *toolpath, position);
        // The machine comes last, so its position and rotary values win, while the distance and
        // time stay those of the playback. Without axes the toolpath's values remain.
        if (!kinematics.ListAxes().empty())
            TakeMachineValues(record, kinematics);
    }
    m_ui->UpdatePositionInfo(record, &kinematics.GetRotaryTransform());
}

void UpdateAxisPositions(const AxisReadout& parts)
{
    if (!parts.ui.GetState().axisSlidersShown)
        return;

    // The positions go over without their letters, in the order in which the machine lists its
    // axes, so the sliders have to follow that same order.
    std::vector<double> positions;
    for (const AxisRange& axis : parts.machine.ListAxes())
        positions.push_back(parts.machine.GetKinematics().AxisValues()[axis.letter]);
    parts.ui.SetAxisPositions(positions);
}

} // namespace Ostrel
