#pragma once

#include "Ostrel/ui/Playback.h"

#include <cstdint>

namespace Ostrel::UI
{

/// What the scene holds; decides which buttons and menu rows the toolbar offers.
struct SceneContents
{
    bool hasTool = false;
    bool hasToolpath = false;
    bool hasWorkpiece = false;
    bool hasFixture = false;
    bool hasStock = false;
    bool hasMachine = false;
    bool stockQualityAllowed = true; ///< The quality and local-stock buttons may appear with the stock.
    bool travelLimitsAvailable = false;
    bool toolChangeStopAvailable = false;
    bool optionalStopAvailable = false;

    bool operator==(const SceneContents&) const = default;
};

/// The comparison of stock and part. Lengths are in display units.
struct Comparison
{
    float range = 1.0f;
    float stockToLeave = 0.0f;
    bool lessShown = true;
    bool rangeShown = true;
    bool greaterShown = true;

    bool operator==(const Comparison&) const = default;
};

/// Everything that the user switches in the interface and the view acts on. It is a plain value: the widgets show it
/// and write to it, and so does the view, through `UIManager::Edit`. Every change redraws the view.
struct State
{
    // What is drawn in the scene.
    bool machineShown = false;
    bool headShown = true;
    bool tableShown = true;
    bool baseShown = true;
    bool workpieceShown = true;
    bool fixtureShown = true;
    bool stockShown = true;
    bool compareShown = false;
    bool toolpathShown = true;
    bool toolShown = true;
    bool holderShown = true;
    bool trackTool = false;
    std::uint32_t animationMode = 0; ///< Which stretch of the toolpath is drawn, 0 to 10.

    // Which parts of the interface are drawn.
    bool enabled = true; ///< When off, nothing is drawn and nothing takes input.
    bool toolbarShown = false;
    bool playbackPanelShown = false;
    bool positionPanelShown = true;
    bool informationShown = true; ///< The position, measurement and stop message panels.
    bool operationsListShown = false;
    bool axisSlidersShown = false;
    bool stockQualityShown = false;
    bool stockColorsShown = false;
    bool compareColorsShown = false;
    bool collisionPanelShown = false;
    bool selectionActive = false; ///< The left button drags a rubber band.

    // The check boxes under the cross-section panel.
    bool planeClipsWorkpiece = true;
    bool planeFollowsTool = false;

    // How numbers are written.
    double unitFactor = 1.0; ///< Display units per millimetre; set through `UIManager::SetUnitFactor`.
    std::uint8_t decimals = 3;
    bool showDistances = false; ///< The position panel shows distances in place of times.

    SceneContents scene;
    Playback playback;
    Comparison comparison;

    bool operator==(const State&) const = default;
};

} // namespace Ostrel::UI
