/*
 * Joins the limit checker with the run that drives it, and decides when runs start, restart or
 * end. Settings are converted between the host's unit and millimetres at this border. Playback
 * asks for look-ahead runs, and a frame then steers the active run through Follow.
 */
#include "Ostrel/render/ViewCollisions.h"

#include "Ostrel/host/ErrorList.h"
#include "Ostrel/machine/Machine.h"
#include "Ostrel/render/HostShared.h"
#include "Ostrel/render/HostUnits.h"
#include "Ostrel/toolpath/ToolpathData.h"
#include "Ostrel/tools/ToolTable.h"

#include <algorithm>
#include <utility>

namespace Ostrel
{

ViewCollisions::ViewCollisions(const UiLabelTable& labels, CallbackListener& listener, const MessageSink& sink,
                               Machine& machine, const HostUnits& units)
    : m_machine(machine), m_units(units), m_checker(labels), m_run(m_checker, listener, sink)
{
}

bool ViewCollisions::StartFull(const ToolpathData* toolpath, const ToolTable& tools)
{
    // Started first, so a refused start adds no warning. Without a toolpath the run is told so by
    // the second argument.
    if (!m_run.Start(CollisionRun::Kind::Full, toolpath != nullptr))
        return false;
    WarnOfUnknownTools(toolpath, tools);
    return true;
}

void ViewCollisions::WarnOfUnknownTools(const ToolpathData* toolpath, const ToolTable& tools)
{
    const auto isKnown = [&](const ToolChangeRecord& change) { return tools.FindTool(change.toolId); };
    // One error covers all unknown tools; a null toolpath or one without tool changes adds none.
    if (toolpath && !std::ranges::all_of(toolpath->toolChanges, isKnown))
        AddError("The toolpath uses a tool that is not in the tool table; its moves are not checked for collisions");
}

void ViewCollisions::SetSettings(CollisionDetectionSettings settings)
{
    settings = CollisionInMillimetres(settings, m_units.MillimetresPerUnit());
    m_checker.SetSettings(settings);
    m_machine.SetCollideHiddenParts(settings.collideHiddenParts);
}

CollisionDetectionSettings ViewCollisions::Settings() const
{
    CollisionDetectionSettings settings = m_checker.GetSettings();
    settings.tolerance = ToleranceInHostUnits(settings.tolerance, m_units.MillimetresPerUnit());
    return settings;
}

void ViewCollisions::LookAhead(double distance)
{
    const auto [start, end] = m_checker.CheckedRange();
    const bool inRange = start <= distance && distance <= end;
    // With a checked range of 0.2 to 0.6, distance 0.7 starts a run at once, while 0.4 starts one
    // only if none is active. Once the range ends at 1.0, distances inside it need no more.
    if (!inRange || (end != 1.0 && !m_run.Active()))
        m_run.Start(CollisionRun::Kind::LookAhead, true);
}

bool ViewCollisions::StartsPlaying(bool playing)
{
    // Calls with false, true, true return false, true, false.
    return !std::exchange(m_wasPlaying, playing) && playing;
}

void ViewCollisions::Follow(bool playing, bool newStockPending, bool finalVolumeKnown,
                            const std::function<void()>& publishVolume)
{
    // Read once, so that both tests below judge the same run even if it ends meanwhile.
    const std::optional<CollisionRun::Kind> run = m_run.Active();
    if (!run)
        return;

    if (run == CollisionRun::Kind::LookAhead && !playing)
        m_run.Abort();
    else if (newStockPending)
        m_checker.RequestCutEvents();
    else if (finalVolumeKnown)
    {
        publishVolume();
        m_checker.SetFinalStockMeasured();
    }
}

void ViewCollisions::RestartLimitCheck(const Machine& machine)
{
    // The kinematics must be in place before the check that uses them starts.
    m_checker.SetKinematics(machine.GetKinematics());
    m_checker.StartLimitCheck();
}

} // namespace Ostrel
