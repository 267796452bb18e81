#pragma once

#include "Ostrel/ui/panels/Annotation.h"
#include "Ostrel/ui/panels/AxisSliders.h"
#include "Ostrel/ui/panels/CollisionReport.h"
#include "Ostrel/ui/panels/ColorPanels.h"
#include "Ostrel/ui/panels/Gnomon.h"
#include "Ostrel/ui/panels/Information.h"
#include "Ostrel/ui/panels/Navigation.h"
#include "Ostrel/ui/panels/ProgressBar.h"
#include "Ostrel/ui/panels/StockCompare.h"
#include "Ostrel/ui/panels/StockQuality.h"
#include "Ostrel/ui/panels/Visibility.h"
#include "Ostrel/ui/toolkit/MouseSelection.h"

namespace Ostrel::UI
{

/// Every panel of the interface, and the pass that arranges and runs them: the playback panel at the bottom, the
/// toolbar at the top, a column of read-outs on the left and a column of settings on the right.
class Overlay
{
public:
    Overlay(UIContext& context, State& state);

    /// Runs the panels that are shown, back to front, leaving their records in `surface`.
    void Draw();

    bool IsMouseOver() const;
    bool IsMouseOverField() const;

    Surface surface;
    UIElement window{surface};

    Navigation playbackPanel{&window};
    Visibility toolbar;
    MouseSelection mouseSelection{&window};
    Information positionPanel;
    Information measurementPanel;
    ClickableList operationsList;
    CollisionReport collisionReport{&window};
    AxisSliders axisSliders{&window};
    Gnomon gnomonPanel{&window};
    CuttingPlaneSettings cuttingPlaneSettings{&window};
    Information stopPanel;
    StockQuality stockQuality{&window};
    StockColorSetting stockColors{&window};
    StockCompareColors compareColors{&window};
    StockCompareVisibility compareVisibility{&window};
    StockCompare compareLegend{&window};
    Annotation annotation{&window};
    ProgressBar progressBar{&window};

    double stopTime = -1.0; ///< The playback time that the stop panel speaks of.

    // Left behind by the user for the view to take.
    NavigationInput navigationInput;
    std::optional<ColorRequest> colorRequest;
    std::optional<SelectionRectangle> selection;

private:
    bool ShowsPosition() const;
    bool ShowsAxes() const;
    /// Where a column between `left` and `right` starts: below the toolbar if that is in its way.
    float ColumnTop(float left, float right) const;

    void DrawPanels(bool mouseOverPanels);
    void PlaceToolbar();
    void DrawLeftColumn(float bottom);
    void DrawOperationsList(float top, float bottom);
    void DrawRightColumn(float bottom);
    void DrawLegend(glm::vec2 corner, float bottom);
    void SettleKeyboard();

    State& m_state;
};

} // namespace Ostrel::UI
