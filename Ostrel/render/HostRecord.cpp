/*
 * Works out what a command makes of the view's answers, in three stages whose order matters. First
 * the switch that the command flips, if the view has one, then the effects that need no camera,
 * then those that do. The answer on whether the simulation runs is derived last from what these
 * leave.
 */
#include "Ostrel/render/HostRecord.h"

#include "Ostrel/render/Switches.h"

namespace Ostrel
{

void ApplyCommand(Command command, CommandRecord& record)
{
    if (const Switch* flipped = SwitchFlippedBy(command);
        flipped && record.switches[static_cast<uint32_t>(flipped->question)])
        record.SetAnswer(flipped->question, !record.Answer(flipped->question));

    const auto flip = [&](Question question) { record.SetAnswer(question, !record.Answer(question)); };
    switch (command)
    {
    case Command::ShowStock:
    case Command::HideStock: record.SetAnswer(Question::StockShown, command == Command::ShowStock); break;
    case Command::RemoveStock:
        record.hasStock = false;
        record.SetAnswer(Question::QualityPanelShown, false);
        break;
    // Narrows what the answer holds by now. If the flip above has just turned it to yes while
    // there is no stock, it goes back to no here, so the panel stays shut.
    case Command::ToggleQualityPanel:
        // Opens only beside a stock, and where the stock's quality may be shown.
        record.SetAnswer(Question::QualityPanelShown,
                         record.Answer(Question::QualityPanelShown) && record.hasStock && record.qualityAllowed);
        break;
    case Command::RunSimulation: record.simulationOn = true; break;
    case Command::ToggleSimulation: record.simulationOn = !record.simulationOn; break;
    case Command::ToggleMeasure: flip(Question::Measuring); break;
    case Command::Play:
    case Command::Stop: record.SetAnswer(Question::Playing, command == Command::Play); break;
    default: break;
    }

    // A view without a camera ignores these commands, and its drag, rectangle, workpiece and
    // horizon answers stay as they were.
    if (record.hasCamera)
    {
        switch (command)
        {
        // All three are set together, so that exactly one drag mode answers yes afterwards.
        case Command::DragZooms:
        case Command::DragPans:
        case Command::DragRotates:
            record.SetAnswer(Question::DragZooms, command == Command::DragZooms);
            record.SetAnswer(Question::DragPans, command == Command::DragPans);
            record.SetAnswer(Question::DragRotates, command == Command::DragRotates);
            break;
        case Command::ZoomWindow:
        case Command::SelectRectangle:
            record.SetAnswer(Question::SelectingRectangle, true);
            record.rectangleZooms = command == Command::ZoomWindow;
            break;
        case Command::BeginPlacingWorkpiece:
        case Command::EndPlacingWorkpiece:
            record.SetAnswer(Question::PlacingWorkpiece, command == Command::BeginPlacingWorkpiece);
            break;
        case Command::ToggleAlignHorizon: flip(Question::HorizonAligned); break;
        default: break;
        }
    }

    // Comes after the cases because they change both of its inputs. RemoveStock with the
    // simulation on leaves simulationOn true, but the answer becomes no.
    record.SetAnswer(Question::SimulationRunning, SimulationRuns(record.simulationOn, record.hasStock));
}

} // namespace Ostrel
