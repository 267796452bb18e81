/// Carrying out what the user chose in the toolbar, and keeping its check marks true.
#include "Ostrel/render/Render.h"

#include "Ostrel/camera/Camera.h"
#include "Ostrel/camera/CuttingPlane.h"
#include "Ostrel/host/Dialogs.h"
#include "Ostrel/render/steps/Picking.h"
#include "Ostrel/stock/SimulationWorkspace.h"
#include "Ostrel/toolpath/ToolpathRenderer.h"
#include "Ostrel/ui/UIManager.h"

namespace Ostrel
{
namespace
{

// HandleUICommands looks the command up here, so another view needs only another row.
constexpr std::pair<UICommand, StandardView> kViewItems[] = {
    {UICommand::ViewReset, StandardView::Reset},   {UICommand::ViewTop, StandardView::Top},
    {UICommand::ViewBottom, StandardView::Bottom}, {UICommand::ViewFront, StandardView::Front},
    {UICommand::ViewBack, StandardView::Back},     {UICommand::ViewLeft, StandardView::Left},
    {UICommand::ViewRight, StandardView::Right},   {UICommand::ViewFromTool, StandardView::FromTool},
};

// SyncToolbar walks this table and the next one too, so a row added to either brings both the
// command's effect and its check mark.
constexpr std::pair<UICommand, CuttingPlaneMode> kPlaneItems[] = {
    {UICommand::PlaneXPlus, CuttingPlaneMode::XPlus}, {UICommand::PlaneXMinus, CuttingPlaneMode::XMinus},
    {UICommand::PlaneYPlus, CuttingPlaneMode::YPlus}, {UICommand::PlaneYMinus, CuttingPlaneMode::YMinus},
    {UICommand::PlaneZPlus, CuttingPlaneMode::ZPlus}, {UICommand::PlaneZMinus, CuttingPlaneMode::ZMinus},
};

// The members are held as pointers to members, so that one piece of code can flip any of the
// conditions and another can read them all.
constexpr std::pair<UICommand, uint8_t StopConditions::*> kStopItems[] = {
    {UICommand::StopToolChange, &StopConditions::toolChange},
    {UICommand::StopRapidToStock, &StopConditions::rapidToStock},
    {UICommand::StopSpindleStopped, &StopConditions::stoppedSpindleCuts},
    {UICommand::StopHolderToStock, &StopConditions::holderToStock},
    {UICommand::StopToolAndModels, &StopConditions::toolAndModels},
    {UICommand::StopTravelLimits, &StopConditions::travelLimits},
    {UICommand::StopOptional, &StopConditions::optionalStop},
};

/// What the table holds for the command; null when it has no such item.
template <class Value, size_t Size>
const Value* Lookup(const std::pair<UICommand, Value> (&table)[Size], UICommand command)
{
    // The search is linear, and the result points into the table itself, so it stays valid as long
    // as the table does.
    const auto item = std::ranges::find(table, command, &std::pair<UICommand, Value>::first);
    return item == std::end(table) ? nullptr : &item->second;
}

// The conditions for a tool change, the travel limits and the optional stop do not count as
// collisions and are not touched by the common toggle.
bool StopsAtCollisions(const StopConditions& stops)
{
    return stops.rapidToStock || stops.stoppedSpindleCuts || stops.holderToStock || stops.toolAndModels;
}

// One condition that is on is enough to switch all four off; only when none is on are all four
// switched on. With just the holder's stop set, the first press clears it and the second sets all
// four, so a mixed choice is not restored.
void ToggleCollisionStops(StopConditions& stops)
{
    stops.rapidToStock = stops.stoppedSpindleCuts = stops.holderToStock = stops.toolAndModels =
        !StopsAtCollisions(stops);
}

// Either flag is enough, so with only thick lines set, the toolbar's toggle switches both off
// rather than adding the large points.
bool IsLarge(const ToolpathDisplayFlags& flags)
{
    return flags.largePoints || flags.thickLines;
}

/// The two ways to colour the stock exclude each other. When a host has set both, it is coloured by operation.
StockRemovalSettings WithColoringToggled(StockRemovalSettings settings, UICommand command)
{
    if (command == UICommand::ColorByOperation)
    {
        settings.colorByOperation = !settings.colorByOperation;
        // The tool's colouring is dropped only when the operation's has just been switched on. If
        // both were set, this press switches the operation's off, and the colouring by tool stays
        // and comes into view.
        settings.colorByTool &= !settings.colorByOperation;
    }
    else
    {
        // With both set, the stock shows its operations, so a press on the tool's item must keep
        // the tool's colouring on and not flip it off. With only the tool's set, the press leaves
        // no colouring.
        settings.colorByTool = !settings.colorByTool || settings.colorByOperation;
        settings.colorByOperation = false;
    }
    return settings;
}

/// A toolbar toggle that shows and hides a kind of geometry, and the geometries that it has a say in.
struct GeometryToggle
{
    UICommand command;
    bool UI::State::*shown;
    // A plain function pointer, so that the table of toggles can be a constant; the templates
    // below make one such function for each group or kind.
    bool (*governs)(const GeometryRecord& record);
};

template <MachineGroup group>
bool InGroup(const GeometryRecord& record)
{
    return static_cast<MachineGroup>(record.machineGroup) == group;
}

template <GeometryKind kind>
bool OfKind(const GeometryRecord& record)
{
    return record.kind == kind;
}

// The first three rows ask for the machine group and the last two for the kind. These are separate
// fields of a record, so one that matches in both answers to two toggles.
constexpr GeometryToggle kGeometryToggles[] = {
    {UICommand::ShowHead, &UI::State::headShown, InGroup<MachineGroup::Head>},
    {UICommand::ShowTable, &UI::State::tableShown, InGroup<MachineGroup::Table>},
    {UICommand::ShowBase, &UI::State::baseShown, InGroup<MachineGroup::Base>},
    {UICommand::ShowWorkpiece, &UI::State::workpieceShown, OfKind<GeometryKind::Workpiece>},
    {UICommand::ShowFixture, &UI::State::fixtureShown, OfKind<GeometryKind::Fixture>},
};

/// Excluded geometries are left alone by the toggles.
bool IsGovernedBy(const GeometryToggle& toggle, const GeometryRecord& record)
{
    // The same test serves for changing the geometries and for setting the toggles, so an excluded
    // geometry cannot keep a toggle on that has no power over it.
    return toggle.governs(record) && record.hidden != GeometryVisibility::Excluded;
}

} // namespace

// Takes one command per call and gives it to the first of the groups that knows it. What none of
// them knows goes to RunUICommand, which ignores commands it has no case for.
void Render::HandleUICommands()
{
    const UICommand command = m_ui->PollCommand();
    if (const Switch* flipped = SwitchFlippedBy(command))
        Toggle(flipped->question);
    else if (const StandardView* view = Lookup(kViewItems, command))
        SetView(*view);
    else if (const CuttingPlaneMode* mode = Lookup(kPlaneItems, command))
        m_cuttingPlane.Plane()->SetMode(*mode);
    else if (const auto* stop = Lookup(kStopItems, command))
        m_host.UpdateStopConditions([&](StopConditions& conditions) { conditions.** stop = !(conditions.**stop); });
    else if (IsAnimationCommand(command))
        m_ui->Edit()->animationMode = AnimationModeOf(command);
    else
        RunUICommand(command);
}

void Render::RunUICommand(UICommand command)
{
    ToolpathDisplayFlags& flags = m_toolpath.Renderer()->flags;
    switch (command)
    {
    case UICommand::ShowHead:
    case UICommand::ShowTable:
    case UICommand::ShowBase:
    case UICommand::ShowWorkpiece:
    case UICommand::ShowFixture: ToggleGeometryVisibility(command); break;
    // The item works as a toggle on whether there is a local stock: with one, it goes back to the
    // whole stock, without one, it makes one of the view.
    case UICommand::ZoomWindow:
        RunCommand(m_workspace->LocalStock() ? Command::WholeStock : Command::LocalStockOfView);
        break;
    case UICommand::CrossSection: m_cuttingPlane.Plane()->enabled = !m_cuttingPlane.Plane()->enabled; break;
    case UICommand::MeasureDistance:
        ToggleMeasure({m_measure, *m_ui});
        RequestRedraw();
        break;
    // The function is handed to the host, which applies it to its own conditions, so the reading
    // and the flipping happen within one update.
    case UICommand::StopCollision: m_host.UpdateStopConditions(ToggleCollisionStops); break;
    // IsLarge is worked out before either flag is written, so both end up with the same value.
    case UICommand::LargeToolpath: flags.largePoints = flags.thickLines = !IsLarge(flags); break;
    case UICommand::ShowOrigin: m_display.ToggleOrigins(); break;
    case UICommand::AlignHorizon: RunCommand(Command::ToggleAlignHorizon); break;
    // These two choose a projection and do not flip it: pressing the item that is already in force
    // asks for the same projection again.
    case UICommand::Orthographic:
    case UICommand::Perspective:
        PartsOf<ProjectionChoice>(*this).Choose(command == UICommand::Perspective ? Projection::Perspective
                                                                                  : Projection::Orthographic);
        break;
    case UICommand::SaveStockStl: SaveStockFromDialog(); break;
    case UICommand::ColorByOperation:
    // The colouring is changed in a copy of the removal settings, which is then set as a whole, so
    // the other settings in it are carried over.
    case UICommand::ColorByTool:
        PartsOf<StockRemovalChange>(*this).Set(WithColoringToggled(m_settings.Removal(), command));
        break;
    case UICommand::ColorLoop: Toggle(Question::StockColorsShown); break;
    case UICommand::CompareColors: Toggle(Question::CompareColorsShown); break;
    default: break;
    }
}

void Render::ToggleGeometryVisibility(UICommand command)
{
    const auto toggle = std::ranges::find(kGeometryToggles, command, &GeometryToggle::command);
    if (toggle == std::end(kGeometryToggles))
        return;

    // Taken once: each update below sets the toggle from the scene again.
    const bool shown = m_ui->GetState().*toggle->shown;
    for (GeometryRecord record : GetGeometries())
    {
        if (!IsGovernedBy(*toggle, record))
            continue;
        // The toggle's state is read as the one wanted, and nothing here flips it: on shows the
        // geometries, off hides them. The record is a copy, so the change takes effect only
        // through the update that follows.
        record.hidden = shown ? GeometryVisibility::Shown : GeometryVisibility::Hidden;
        UpdateGeometry(record);
    }
    // This matters also when no geometry was governed by the toggle: no update ran then, and the
    // toggle would stay on with nothing to show.
    ShowGeometryVisibilityOnToggles();
}

void Render::ShowGeometryVisibilityOnToggles()
{
    // A toggle is on while something that it shows and hides is shown, so that its first press always does something.
    const std::vector<GeometryRecord> records = GetGeometries();
    // With two fixtures, one shown and one hidden, the toggle is on, and the next press hides
    // both. With no matching geometry it is off.
    for (const GeometryToggle& toggle : kGeometryToggles)
        m_ui->Edit()->*toggle.shown =
            std::ranges::any_of(records, [&](const GeometryRecord& record)
                                { return IsGovernedBy(toggle, record) && record.hidden == GeometryVisibility::Shown; });
}

void Render::SaveStockFromDialog()
{
    // Declared outside the block, as the choice has to outlive it.
    std::filesystem::path path;
    {
        // The view lock is let go only while the dialog is open, so that others can use the view
        // meanwhile. It is held again at the end of the block, before the export starts. The view
        // may have changed in between, so nothing read from it earlier is carried across.
        const ViewLock::Released released(m_lock);
        path = ShowSaveFileDialog("STL files", ".stl", m_context.closing);
    }
    // The host's export: it writes the stock as it is now, once its mesh is built. The host's call waits for that
    // mesh, so that what it asks next does not reach the file; here, on the render thread, the frames wait for it.
    if (!path.empty())
        StartSolidExport(path);
}

// Sets the marks from the state itself and not from the commands, so a change that the host made
// shows as well as one made in the toolbar.
void Render::SyncToolbar()
{
    // A switch without a toolbar item is passed over, as there is nothing to check.
    for (const Switch& shown : Switches())
        if (shown.item != UICommand::None)
            m_ui->SetItemChecked(shown.item, Answer(shown.question));
    // Read once into a copy, so that the single items and the common collision item below are set
    // from the same conditions.
    const StopConditions stops = m_host.GetStopConditions();
    for (const auto& [item, stop] : kStopItems)
        m_ui->SetItemChecked(item, stops.*stop);
    for (const auto& [item, mode] : kPlaneItems)
        m_ui->SetItemChecked(item, m_cuttingPlane.Plane()->Mode() == mode);

    // The plane's mode and whether it cuts are separate: the item of its direction stays checked
    // while the cross section is off.
    m_ui->SetItemChecked(UICommand::CrossSection, m_cuttingPlane.Plane()->enabled);
    m_ui->SetItemChecked(UICommand::StopCollision, StopsAtCollisions(stops));
    m_ui->SetItemChecked(UICommand::LargeToolpath, IsLarge(m_toolpath.Renderer()->flags));
    m_ui->SetItemChecked(UICommand::ShowOrigin, m_display.WorkpieceAxesShown());
    m_ui->SetItemChecked(UICommand::AlignHorizon, m_camera->alignHorizon);
    m_ui->SetItemChecked(UICommand::Orthographic, m_display.Checks(Projection::Orthographic, m_camera->perspective));
    m_ui->SetItemChecked(UICommand::Perspective, m_display.Checks(Projection::Perspective, m_camera->perspective));
    // When the host has set both colourings, both items are checked, although the stock then shows
    // its operations.
    m_ui->SetItemChecked(UICommand::ColorByOperation, m_settings.Removal().colorByOperation);
    m_ui->SetItemChecked(UICommand::ColorByTool, m_settings.Removal().colorByTool);
    m_ui->SetItemChecked(UICommand::ZoomWindow, Answer(Question::LocalStock));
    m_ui->SetItemChecked(UICommand::MeasureDistance, Answer(Question::Measuring));
}

} // namespace Ostrel
