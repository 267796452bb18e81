/// Running the interface for a frame, and taking what the user set in its panels to where it belongs.
#include "Ostrel/render/Render.h"

#include "Ostrel/camera/Camera.h"
#include "Ostrel/host/ColorTheme.h"
#include "Ostrel/host/Dialogs.h"
#include "Ostrel/machine/Machine.h"
#include "Ostrel/render/ViewCollisions.h"
#include "Ostrel/render/steps/Panels.h"
#include "Ostrel/stock/SetupSimulation.h"
#include "Ostrel/stock/SimulationWorkspace.h"
#include "Ostrel/stock/StockMeshBuilder.h"
#include "Ostrel/toolpath/ToolpathData.h"
#include "Ostrel/tools/ToolTable.h"
#include "Ostrel/ui/CollisionRows.h"
#include "Ostrel/ui/Format.h"
#include "Ostrel/ui/UIManager.h"

namespace Ostrel
{
namespace
{

// Returns a reference into the theme, so that the caller can change the entry in place. Any target
// other than the three comparison colours means a stock colour, for which `paletteIndex` must be a
// valid index.
glm::vec4& ColorOf(ColorTheme& theme, const UI::ColorRequest& request)
{
    switch (request.target)
    {
    case UI::ColorRequest::Target::CompareMin: return theme.compareMin;
    case UI::ColorRequest::Target::CompareGood: return theme.compareGood;
    case UI::ColorRequest::Target::CompareMax: return theme.compareMax;
    default: return theme.stockColors[request.paletteIndex];
    }
}

} // namespace

void Render::RunInterface()
{
    // These two flags are kept up to date even while the interface is hidden. Everything after the
    // check below, polling the panels included, is then skipped.
    m_ui->SetHasStock(m_workspace->HasStock());
    m_ui->SetHasToolpath(GetToolpath() != nullptr);
    if (m_hints.hidden)
        return;

    // The panels get the current settings before Draw and are polled after it, so that what the
    // user changes in this frame is not overwritten by the old values.
    SyncToolbar();
    const CollisionDetectionSettings collision = m_collisions->Settings();
    m_ui->ShowCollisionSettings(
        {collision.tolerance, static_cast<uint32_t>(collision.mode), collision.collideHiddenParts != 0});
    m_ui->ShowStockRemoval(m_settings.Removal().refine, m_settings.Removal().simplify);

    const SetupSimulation* setup = m_workspace->ActiveSetup();
    const bool overStock = setup && m_ui->GetState().stockShown && !m_ui->IsMouseOverUI();
    // The deviation is looked up just where the cursor can be on visible stock. Elsewhere the
    // annotation is set to an empty text, which removes that of an earlier frame.
    const std::optional<float> deviation = overStock ? DeviationUnderCursor(*setup, m_camera.get()) : std::nullopt;
    m_ui->SetAnnotation(deviation ? UI::FormatDeviation(*deviation, m_ui->GetState().unitFactor) : u"");
    m_ui->Draw();

    ApplyQualityPanel();
    ApplyCollisionPanel();
}

/// That of what the last frame showed: the Lucidra image, or the mesh.
void Render::ApplyQualityPanel()
{
    const UI::QualityInput input = m_ui->PollStockQuality();
    // Starting from the settings in force, `value_or` replaces just what the panel reports as
    // changed. They are stored before the check for a setup, so they are taken up without one too.
    StockRemovalSettings removal = m_settings.Removal();
    removal.refine = input.refine.value_or(removal.refine);
    removal.simplify = input.simplify.value_or(removal.simplify);
    PartsOf<StockRemovalChange>(*this).Set(removal);

    SetupSimulation* setup = m_workspace->ActiveSetup();
    if (!setup || !(input.level || input.lucidra))
        return;

    if (input.level)
        setup->SetQuality(static_cast<float>(input.level->quality));
    const StockDefinition& stock = setup->Definition();
    const auto rounds = static_cast<uint32_t>(stock.refinementRounds);
    // All three values are passed at once, so those the user left alone are filled in from the
    // stock's definition. A change of the Lucidra mode alone keeps the rounds, and a change of
    // level alone keeps the mode.
    setup->SetEnhanceSettings({.refinementRounds = input.level ? input.level->iterations : rounds,
                               .enhance = stock.enhance,
                               .lucidraMode = input.lucidra.value_or(stock.lucidraMode)});
}

void Render::ApplyCollisionPanel()
{
    ToolpathData* const toolpath = GetToolpath();
    const UI::CollisionInput input = m_ui->PollCollisionPanel();
    if (input.settings)
    {
        CollisionDetectionSettings settings = m_collisions->Settings();
        // The panel sets the step size and the mode. The copy carries the remaining settings over,
        // such as whether hidden parts collide.
        settings.tolerance = input.settings->stepSize;
        settings.mode = CollisionMode{input.settings->mode};
        m_collisions->SetSettings(settings);
    }
    // One button serves for starting and stopping: if no detection is started, the click aborts
    // the run.
    if (input.runClicked && !StartCollisionDetection())
        m_collisions->Run().Abort();
    if (input.refreshDue)
        m_ui->SetCollisionRows(UI::CollisionRows(m_collisions->Run().Report(), m_context.labels));
    // The playback time is a share of the total, so a collision at 30 s of a 120 s toolpath seeks
    // to 0.25. A total of zero would make the division meaningless.
    if (input.chosenSeconds && toolpath && toolpath->TotalTime() > 0.0)
    {
        m_ui->SetPlaybackTime(*input.chosenSeconds / toolpath->TotalTime());
        CheckCollisionsAhead(m_ui->GetPlaybackTime());
    }
}

void Render::ApplyAxisSliders()
{
    const AxisValueMap values = m_ui->PollAxisSliders();
    // Moving an axis may move the table, so the workpiece is placed anew from the result. An empty
    // map means that no slider moved.
    if (!values.empty())
        PlaceWorkpiece(m_machine.Model().SetAxisValues(values, !m_ui->GetState().machineShown));
}

void Render::PickRequestedColor()
{
    const std::optional<UI::ColorRequest> request = m_ui->PollColorRequest();
    if (!request)
        return;

    glm::vec3 color;
    {
        // The lock is given up while the user chooses, so that the dialog does not hold up other
        // threads that need it. The inner scope takes it back before the themes are touched.
        const ViewLock::Released released(m_lock);
        color = PickColor(request->color, m_context.closing);
    }
    // An unchanged colour, as after a cancelled dialog, leaves the themes alone.
    if (color == request->color)
        return;

    ChangeAllThemes(
        [&](ColorTheme& theme)
        {
            glm::vec4& entry = ColorOf(theme, *request);
            // The picker deals in red, green and blue, so the entry's own alpha is kept.
            entry = {color, entry.a};
        });
    ApplyColorTheme();
}

std::optional<float> DeviationUnderCursor(const SetupSimulation& setup, const Camera* camera)
{
    if (!setup.Current().LucidraDrawn() || !camera)
        return setup.Builder().ValueUnderCursor();
    // The Lucidra maps count rows from the top, in framebuffer pixels.
    const glm::dvec2 device = camera->ToDevice(camera->cursor);
    // Device coordinates run from -1 to 1 with y upwards, hence the change of sign. In a viewport
    // of 800 by 600, device (0, 0.5) becomes pixel (400, 150).
    const glm::dvec2 pixel = (glm::dvec2(device.x, -device.y) + 1.0) / 2.0 * glm::dvec2(camera->viewport);
    // A negative value must not reach the conversion to unsigned below, which is undefined for it.
    if (pixel.x < 0.0 || pixel.y < 0.0)
        return std::nullopt;
    return setup.Current().LucidraValueAt(uint32_t(pixel.x), uint32_t(pixel.y));
}

void ShowOperations(const OperationList& parts)
{
    const bool listed = parts.toolpath && parts.listsEnabled;
    // An empty list is sent on purpose: it clears the entries of a toolpath that is gone or no
    // longer to be listed.
    parts.ui.SetListItems(listed ? parts.toolpath->GetOperationLabels(parts.tools.GetToolNames())
                                 : std::vector<std::u16string>());
}

} // namespace Ostrel
