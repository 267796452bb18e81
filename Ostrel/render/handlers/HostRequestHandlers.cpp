/// The settings and commands that the host leaves for the view without waiting for it.
#include "Ostrel/render/Render.h"

#include "Ostrel/camera/Camera.h"
#include "Ostrel/host/ErrorList.h"
#include "Ostrel/render/ViewCollisions.h"
#include "Ostrel/ui/UIManager.h"

namespace Ostrel
{

void Render::ApplyHostRequests()
{
    if (!m_ui)
        return;

    struct
    {
        Render& view;

        void operator()(ToolpathMode mode) { view.m_ui->Edit()->animationMode = static_cast<uint32_t>(mode); }
        void operator()(const StockRemovalSettings& settings) { view.SetStockRemovalSettings(settings); }
        void operator()(const StockCompareSettings& settings) { view.SetStockCompare(settings); }
        void operator()(const CollisionHighlightSettings& settings) { view.m_collisions->Highlight() = settings; }
        void operator()(const CollisionDetectionSettings& settings) { view.m_collisions->SetSettings(settings); }
        void operator()(const HostCuttingPlane& settings) { view.SetCuttingPlane(settings); }
        void operator()(HostRequest::Units units) { view.SetUnits(units.units); }
        void operator()(HostRequest::Decimals decimals) { view.m_ui->Edit()->decimals = decimals.value; }
        void operator()(HostRequest::SpeedStep speed) { view.UpdateSpeed(speed.step); }
        void operator()(HostRequest::OperationVisibility shown)
        {
            view.m_toolpath.SetOperationVisibility(shown.operation, shown.visible);
        }

        void operator()(StandardView standardView) { view.SetView(standardView); }
        void operator()(Projection projection) { view.SetProjection(projection); }
        void operator()(HostRequest::Pan pan)
        {
            if (Camera* camera = view.GetCamera())
                camera->PanBy(pan.dx, pan.dy);
        }
        void operator()(HostRequest::Orbit orbit)
        {
            if (Camera* camera = view.GetCamera())
                camera->Orbit(orbit.aboutRight, orbit.aboutUp);
        }
        void operator()(const HostRequest::CameraPlacement& placement)
        {
            view.SetCamera(placement.axes, placement.centre, placement.size);
        }

        void operator()(const PlaybackRequests::Request& position) { view.m_host.Playback().Leave(position); }
        void operator()(HostRequest::GotoLine line) { view.GotoLine(line.line); }
        void operator()(HostRequest::GotoEntity entity) { view.GotoEntity(entity.entityId); }
        void operator()(GotoTarget target) { view.GotoCommand(target); }

        void operator()(Command command) { view.RunCommand(command); }
        void operator()(const FrameTask& task) { task.run(view); }
    } apply{*this};

    // One request that fails does not keep the others from the view; the host finds it in the error list.
    for (const HostRequest::Ticketed& waiting : m_host.Requests().Take())
    {
        if (const FrameTask* task = std::get_if<FrameTask>(&waiting.request))
            CountTask(*task, m_appliedTasks);
        try
        {
            std::visit(apply, waiting.request);
        }
        catch (...)
        {
            AddCurrentException();
        }
    }
    // Getters wait for the tasks until the readings and snapshots show them, at the end of the frame or the export.
}

} // namespace Ostrel
