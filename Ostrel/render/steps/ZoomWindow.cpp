/// Looking closer: zooming to a rectangle that the user drags, and simulating only the stock that is in view.
#include "Ostrel/render/Render.h"

#include "Ostrel/camera/Camera.h"
#include "Ostrel/stock/SimulationWorkspace.h"
#include "Ostrel/ui/UIManager.h"

namespace Ostrel
{

void Render::BeginRectangle(bool zooms)
{
    m_ui->Edit()->selectionActive = m_camera->zoomWindowMode = true;
    m_rectangleZooms = zooms;
}

void Render::ProcessZoomWindow()
{
    if (const std::optional<UI::SelectionRectangle> rectangle = m_ui->PollSelection())
    {
        m_ui->Edit()->selectionActive = m_camera->zoomWindowMode = false;
        if (m_rectangleZooms)
            m_camera->ZoomToRectangle({rectangle->left, rectangle->top}, {rectangle->right, rectangle->bottom});
    }

    const LocalStockRequest request = std::exchange(m_localStockRequest, {});
    if (request.wholeStock)
        m_workspace->SetLocalStock(std::nullopt);
    if (request.visibleArea)
    {
        if (const AABB box = m_workspace->GetVisibleStockBounds(*m_camera, WindowRegion(), false); box.IsValid())
            m_workspace->SetLocalStock(box);
    }
}

} // namespace Ostrel
