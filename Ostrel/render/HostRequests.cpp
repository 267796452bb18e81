#include "Ostrel/render/HostRequests.h"

#include <algorithm>
#include <utility>

namespace Ostrel
{
namespace
{

/// The commands that flip a switch, and the question that each switch answers.
constexpr std::pair<Command, Question> kToggles[] = {
    {Command::ToggleMachine, Question::MachineShown},
    {Command::ToggleToolpath, Question::ToolpathShown},
    {Command::ToggleTool, Question::ToolShown},
    {Command::ToggleRapidMoves, Question::RapidMovesShown},
    {Command::ToggleCuttingMoves, Question::CuttingMovesShown},
    {Command::ToggleHolder, Question::HolderShown},
    {Command::TogglePoints, Question::PointsShown},
    {Command::ToggleMoveHighlight, Question::MoveHighlighted},
    {Command::ToggleArcHighlight, Question::ArcsHighlighted},
    {Command::ToggleLargePoints, Question::LargePoints},
    {Command::ToggleBoundingBox, Question::BoundingBoxShown},
    {Command::ToggleMachineAxes, Question::MachineAxesShown},
    {Command::TogglePlaybackPanel, Question::PlaybackPanelShown},
    {Command::ToggleLoop, Question::Looping},
    {Command::ToggleWorkpieceAxes, Question::WorkpieceAxesShown},
    {Command::ToggleTrackTool, Question::TrackingTool},
    {Command::ToggleSections, Question::SectionsShown},
    {Command::ToggleToolVectors, Question::ToolVectorsShown},
    {Command::ToggleAxisSliders, Question::AxisSlidersShown},
    {Command::ToggleOperationsList, Question::OperationsListShown},
    {Command::ToggleOperations, Question::OperationsEnabled},
    {Command::ToggleLargeLines, Question::LargeLines},
    {Command::ToggleStockColors, Question::StockColorsShown},
    {Command::ToggleQualityPanel, Question::QualityPanelShown},
    {Command::ToggleSlotAxes, Question::SlotAxesShown},
    {Command::ToggleCompareColors, Question::CompareColorsShown},
    {Command::ToggleCollisionPanel, Question::CollisionPanelShown},
};

/// Switch commands that answer no question.
constexpr Command kQuietSwitches[] = {
    Command::ShowInterface,   Command::HideInterface, Command::ShowInformation,
    Command::HideInformation, Command::ZoomIn,        Command::ZoomOut,
};

void ForeseeCommand(Command command, ViewReadings& readings)
{
    const auto id = [](Question question) { return static_cast<uint32_t>(question); };
    if (const std::optional<Question> question = ToggledQuestion(command); question && readings.switches[id(*question)])
        readings.answers[id(*question)] = !readings.answers[id(*question)];
    if (command == Command::ShowStock || command == Command::HideStock)
        readings.answers[id(Question::StockShown)] = command == Command::ShowStock;
}

} // namespace

std::optional<Question> ToggledQuestion(Command command)
{
    const auto* toggle = std::ranges::find(kToggles, command, &std::pair<Command, Question>::first);
    return toggle != std::end(kToggles) ? std::optional(toggle->second) : std::nullopt;
}

bool IsSwitchCommand(Command command)
{
    // The quality panel opens only beside a stock that allows it, which the readings do not tell.
    if (command == Command::ToggleQualityPanel)
        return false;
    return ToggledQuestion(command) || command == Command::ShowStock || command == Command::HideStock ||
           std::ranges::find(kQuietSwitches, command) != std::end(kQuietSwitches);
}

void Foresee(const HostRequest::Any& request, ViewReadings& readings)
{
    struct
    {
        ViewReadings& readings;

        void operator()(ToolpathMode mode) { readings.toolpathMode = mode; }
        void operator()(const StockRemovalSettings& settings) { readings.removal = settings; }
        void operator()(const StockCompareSettings& settings)
        {
            readings.compare =
                CompareInHostUnits(CompareInMillimetres(settings, readings.unitFactor), readings.unitFactor);
        }
        void operator()(const CollisionHighlightSettings& settings) { readings.collisionHighlight = settings; }
        void operator()(Command command) { ForeseeCommand(command, readings); }
        void operator()(HostRequest::Decimals) {}
        void operator()(HostRequest::SpeedStep) {}
        void operator()(HostRequest::OperationVisibility) {}
    } foresee{readings};
    std::visit(foresee, request);
}

void HostRequests::Leave(HostRequest::Any request, SharedValue<ViewReadings>& readings)
{
    const std::lock_guard lock(m_mutex);
    readings.Update([&](ViewReadings& shown) { Foresee(request, shown); });
    m_pending.push_back(std::move(request));
}

std::vector<HostRequest::Any> HostRequests::Take()
{
    const std::lock_guard lock(m_mutex);
    return std::exchange(m_pending, {});
}

void HostRequests::Publish(ViewReadings readings, SharedValue<ViewReadings>& target)
{
    const std::lock_guard lock(m_mutex);
    for (const HostRequest::Any& request : m_pending)
        Foresee(request, readings);
    target.Set(readings);
}

} // namespace Ostrel
