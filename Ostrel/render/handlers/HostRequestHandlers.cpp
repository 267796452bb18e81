/// The settings and commands that the host leaves for the view without waiting for it.
#include "Ostrel/render/Render.h"

#include "Ostrel/camera/Camera.h"
#include "Ostrel/host/ErrorList.h"
#include "Ostrel/render/GotoTargets.h"
#include "Ostrel/render/ViewCollisions.h"
#include "Ostrel/ui/UIManager.h"

namespace Ostrel
{

void Render::ApplyHostRequests()
{
    if (!m_ui)
        return;

    // Each request is handed the part of the view that it changes, or the record of the parts that it reaches; only
    // the standard views, the cutting plane and the commands reach the whole view.
    struct
    {
        Render& view;

        void operator()(ToolpathMode mode) { PartOf<UI::State>(view).animationMode = static_cast<uint32_t>(mode); }
        void operator()(const StockRemovalSettings& settings) { PartsOf<StockRemovalChange>(view).Set(settings); }
        void operator()(const StockCompareSettings& settings) { PartsOf<CompareInUnits>(view).SetCompare(settings); }
        void operator()(const CollisionHighlightSettings& settings)
        {
            PartOf<ViewCollisions>(view).Highlight() = settings;
        }
        void operator()(const CollisionDetectionSettings& settings)
        {
            PartOf<ViewCollisions>(view).SetSettings(settings);
        }
        void operator()(const HostCuttingPlane& settings) { view.SetCuttingPlane(settings); }
        void operator()(HostRequest::Units units) { PartsOf<CompareInUnits>(view).SetUnits(units.units); }
        void operator()(HostRequest::Decimals decimals) { PartOf<UI::State>(view).decimals = decimals.value; }
        void operator()(HostRequest::SpeedStep speed) { PartOf<UI::State>(view).playback.StepSpeed(speed.step); }
        void operator()(HostRequest::OperationVisibility shown)
        {
            PartOf<ViewToolpath>(view).SetOperationVisibility(shown.operation, shown.visible);
        }

        void operator()(StandardView standardView) { view.SetView(standardView); }
        void operator()(Projection projection) { PartsOf<ProjectionChoice>(view).Choose(projection); }
        void operator()(HostRequest::Pan pan)
        {
            if (Camera* camera = ShownPartOf<Camera>(view))
                camera->PanBy(pan.dx, pan.dy);
        }
        void operator()(HostRequest::Orbit orbit)
        {
            if (Camera* camera = ShownPartOf<Camera>(view))
                camera->Orbit(orbit.aboutRight, orbit.aboutUp);
        }
        void operator()(const HostRequest::CameraPlacement& placement)
        {
            view.SetCamera(placement.axes, placement.centre, placement.size);
        }

        void operator()(const PlaybackRequests::Request& position) { view.m_host.Playback().Leave(position); }
        void operator()(HostRequest::GotoLine line) { PartsOf<PlaybackMoves>(view).GotoLine(line.line); }
        void operator()(HostRequest::GotoEntity entity) { PartsOf<PlaybackMoves>(view).GotoEntity(entity.entityId); }
        void operator()(GotoTarget target) { PartsOf<PlaybackMoves>(view).GotoCommand(target); }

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
