/// Starting collision runs, and the render thread's share in them. The cut itself is the stock step's.
#include "Ostrel/render/Render.h"

#include "Ostrel/host/ErrorList.h"
#include "Ostrel/render/ViewCollisions.h"
#include "Ostrel/stock/SetupSimulation.h"
#include "Ostrel/stock/SimulationWorkspace.h"
#include "Ostrel/toolpath/ToolpathData.h"
#include "Ostrel/tools/ToolTable.h"
#include "Ostrel/ui/UIManager.h"

#include <algorithm>

namespace Ostrel
{

// When the run is refused, no frame is requested and the caller gets false. The run itself goes on
// outside this call, and FollowCollisionRun keeps up with it.
bool Render::StartCollisionDetection()
{
    if (!m_collisions->StartFull(GetToolpath(), Tools()))
        return false;
    m_signals.RequestFrame();
    return true;
}

// The time is turned into a distance along the toolpath, which is what the look-ahead starts from.
// A speed factor of zero or less counts as not playing forward, and so nothing is looked for.
void Render::CheckCollisionsAhead(double time)
{
    ToolpathData* const toolpath = GetToolpath();
    const UI::Playback& playback = m_ui->GetState().playback;
    if (toolpath && m_host.GetStopConditions().toolAndModels && playback.playing && playback.SpeedFactor() > 0.0)
        m_collisions->LookAhead(toolpath->DistanceAtTime(time));
}

void Render::FollowCollisionRun()
{
    const bool playing = m_ui->GetState().playback.playing;
    if (m_collisions->StartsPlaying(playing))
        CheckCollisionsAhead(m_frame.position);

    m_ui->SetCollisionCheckRunning(m_collisions->Run().Active() == CollisionRun::Kind::Full);
    const SetupSimulation* setup = m_workspace->ActiveSetup();
    // Without an active setup the final volume counts as false, as the null test comes first. The
    // stock readings are published from inside Follow, when it calls back.
    m_collisions->Follow(playing, m_workspace->HasPendingRequest(), setup && setup->FinalVolume(),
                         [this] { PublishStockReadings(); });
}

} // namespace Ostrel
