/// The settings and commands that the host leaves for the view without waiting for it.
#include "Ostrel/render/Render.h"

#include "Ostrel/host/ErrorList.h"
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
        void operator()(const CollisionHighlightSettings& settings) { view.m_collision.highlight = settings; }
        void operator()(HostRequest::Decimals decimals) { view.m_ui->Edit()->decimals = decimals.value; }
        void operator()(HostRequest::SpeedStep speed) { view.UpdateSpeed(speed.step); }
        void operator()(HostRequest::OperationVisibility shown)
        {
            view.SetOperationVisibility(shown.operation, shown.visible);
        }
        void operator()(Command command) { view.RunCommand(command); }
    } apply{*this};

    // One request that fails does not keep the others from the view; the host finds it in the error list.
    for (const HostRequest::Any& request : m_hostRequests.Take())
    {
        try
        {
            std::visit(apply, request);
        }
        catch (...)
        {
            AddCurrentException();
        }
    }
}

} // namespace Ostrel
