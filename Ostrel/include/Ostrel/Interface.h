#pragma once

#include "Ostrel/Base.h"

#include <cstddef>
#include <cstdint>

/// What the user sees and operates in a view: labels, colours, units, mouse bindings and switches.
namespace Ostrel
{

// Labels

inline constexpr size_t kUiLabelCount = 90;

/// Every text of the interface that a host may translate. OSV_GetStrings shows what each entry stands for.
struct UiStringTable
{
    const char16_t* labels[kUiLabelCount] = {};
};
static_assert(sizeof(UiStringTable) == 720);

/// The current labels, English at first. A text stays the library's, and valid until that label is changed.
OSV_API UiStringTable OSV_GetStrings();

/// Copies the labels for the views that are created afterwards; a null entry keeps its label. Returns 0.
OSV_API int32_t OSV_SetStrings(UiStringTable table);

/// How many decimals the panels show; 3 at first. Returns 0, or -1 without a view.
OSV_API int32_t OSV_SetDecimals(Render* view, uint8_t decimals);

/// The unit that the panels show, and that stocks, tolerances and the machine origin are given in: 0 millimetres, as at
/// first, else inches. What is already stored keeps its size. Returns 0, or -1 without a view.
OSV_API int32_t OSV_SetUnits(Render* view, uint32_t units);

// Colours

/// Components from 0 to 1.
struct HostColor
{
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;

    bool operator==(const HostColor&) const = default;
};

/// The colours of a theme that the host may change.
struct HostColorTheme
{
    int32_t index = 0; ///< Kept and given back; it selects nothing.
    HostColor background;
    HostColor highlight; ///< Parts in collision or beyond a limit.
    HostColor selection;
    HostColor toolpathCut;
    HostColor toolpathRapid;
    HostColor toolpathPoint;
    HostColor toolpathArc;
    HostColor toolpathHighlight;
    HostColor boundingBox;
    HostColor toolpathVector;
    HostColor compareGood; ///< Deviation within the tolerance band.
    HostColor compareMin;  ///< Below it.
    HostColor compareMax;  ///< Above it.
};
static_assert(sizeof(HostColorTheme) == 160 && offsetof(HostColorTheme, compareGood) == 124);

/// Theme 0 is dark, theme 1 light. All zero for any other.
OSV_API HostColorTheme OSV_GetColorTheme(int32_t theme);

/// Changes theme 0 or 1 for all views, from their next frame on; any other is ignored. Returns 0.
OSV_API int32_t OSV_SetColorTheme(HostColorTheme colors, int32_t theme);

// Mouse bindings

enum class InputSource : uint32_t
{
    Keyboard = 0, ///< Stored, but never fires.
    LeftButton = 1,
    MiddleButton = 2,
    RightButton = 3,
    Wheel = 4
};

enum class InputEvent : uint32_t
{
    Pressed = 0, ///< For the wheel: turned forwards.
    Held = 1,
    Released = 2 ///< For the wheel: turned backwards.
};

/// An action keeps its built-in gesture, named here, until something is bound to it.
enum class InputAction : uint32_t
{
    Nothing = 0,
    BeginNavigation = 1, ///< Left button: rotates, pans or zooms, by the camera's mode.
    ContinueNavigation = 2,
    EndNavigation = 3,
    Fit = 4,      ///< Middle button.
    BeginPan = 5, ///< Right button.
    ContinuePan = 6,
    EndPan = 7,
    ZoomForwards = 8, ///< Wheel; both zoom by the size of this frame's turn.
    ZoomBackwards = 9
};

struct KeyBinding
{
    InputSource source = InputSource::Keyboard;
    InputEvent event = InputEvent::Pressed;
    uint8_t control = 0; ///< Exactly the modifiers that are not 0 must be held.
    uint8_t shift = 0;
    uint8_t alt = 0;
    uint8_t reserved = 0;
    InputAction action = InputAction::Nothing;
};
static_assert(sizeof(KeyBinding) == 16 && offsetof(KeyBinding, action) == 12);

/// Replaces what the same gesture did before; an invalid binding is ignored. Returns 0, or -1 without a view.
OSV_API int32_t OSV_AddKeyBinding(Render* view, KeyBinding binding);

/// Returns every action to its built-in gesture. Returns 0, or -1 without a view.
OSV_API int32_t OSV_ReleaseKeyBindings(Render* view);

// Questions and commands: the switches of the toolbar and the panels, by number

enum class Question : uint32_t
{
    HasMachine = 0, ///< The host has given a machine, also one whose definition could not be read.
    MachineShown = 1,
    ToolpathShown = 2,
    StockShown = 3,
    SimulationRunning = 4, ///< There is a stock, and it is cut to follow the playback.
    FixtureShown = 5,      ///< There is one, and it is not hidden.
    WorkpieceShown = 6,
    CollisionCheckRunning = 7,
    Playing = 8,
    ToolShown = 9,
    DragZooms = 10, ///< What a drag with the left button does.
    DragPans = 11,
    DragRotates = 12,
    RapidMovesShown = 13,
    CuttingMovesShown = 14,
    HolderShown = 15,
    PointsShown = 16,
    ExportingSolid = 17,
    MoveHighlighted = 18,
    ArcsHighlighted = 19,
    LargePoints = 20,
    BoundingBoxShown = 21,
    PlaybackPanelShown = 22,
    Looping = 23,
    MachineAxesShown = 24,   ///< The axes at the machine's origin.
    WorkpieceAxesShown = 25, ///< The axes at the workpiece's origin.
    TrackingTool = 26,
    Measuring = 27,
    SelectingRectangle = 28,
    SectionsShown = 29, ///< The playback slider marks the operations or tools.
    ToolVectorsShown = 30,
    LocalStock = 31, ///< Only a region of the stock is simulated, at full resolution.
    PlacingWorkpiece = 32,
    AxisSlidersShown = 33,
    OperationsListShown = 34,
    HorizonAligned = 35,
    OperationsEnabled = 36, ///< The interface offers what concerns operations.
    LargeLines = 37,
    StockColorsShown = 38,
    QualityPanelShown = 39,
    SlotAxesShown = 40, ///< The axes of the machine's tool slots.
    NotTurning = 41,    ///< There is a stock, and it is not simulated as a turned profile.
    CompareColorsShown = 42,
    CollisionPanelShown = 43,
};

/// 1 for yes; 0 for no, for an unknown question and without a view. A hidden view has no camera and draws no toolpath,
/// and gives fixed answers about those.
OSV_API uint8_t OSV_Question(Render* view, Question question);

enum class Command : uint32_t
{
    ToggleMachine = 0,
    ToggleToolpath = 1,
    RemoveStock = 2,
    RunSimulation = 3, ///< From now on the stock is cut to follow the playback; at first it is not.
    ToggleSimulation = 4,
    ShowStock = 5,
    HideStock = 6, ///< A hidden stock is still cut, so that a requested position is still reported.
    ToggleTool = 7,
    ZoomIn = 8,
    ZoomOut = 9,
    DragZooms = 10,
    DragPans = 11,
    DragRotates = 12,
    ToggleRapidMoves = 13,
    ToggleCuttingMoves = 14,
    ToggleHolder = 15,
    Redraw = 16,
    TogglePoints = 17,
    ToggleMoveHighlight = 18,
    ToggleArcHighlight = 19,
    ToggleLargePoints = 20,
    ShowInterface = 21,
    HideInterface = 22,
    DarkTheme = 23,
    LightTheme = 24,
    ToggleBoundingBox = 25,
    ToggleMachineAxes = 26,
    TogglePlaybackPanel = 27, ///< The position panel comes and goes with it.
    ShowInformation = 28,     ///< The position, measurement and stop message panels.
    HideInformation = 29,
    ToggleLoop = 30,
    ToggleWorkpieceAxes = 31,
    ToggleTrackTool = 32,
    ToggleMeasure = 33,
    ZoomWindow = 34, ///< The user drags a rectangle, and the camera zooms to it.
    HoldStock = 35,  ///< The stock stays as it is while the playback moves.
    ReleaseStock = 36,
    ResetStock = 37, ///< Back to the uncut stock, until the playback next moves.
    ToggleSections = 38,
    Play = 39, ///< A hidden view has no playback clock: it plays until Stop without moving, so the end never comes.
    Stop = 40,
    ToggleToolVectors = 41,
    LocalStockOfView = 42,
    SelectRectangle = 43, ///< The user drags a rectangle, as for ZoomWindow, but the camera stays.
    WholeStock = 44,
    BeginPlacingWorkpiece = 45,
    EndPlacingWorkpiece = 46,
    ToggleAxisSliders = 47,
    ResetAxisTransformation = 48,
    ToggleOperationsList = 49, ///< Hiding it goes back from a chosen operation to all of them.
    ToggleAlignHorizon = 50,
    ToggleOperations = 51,
    ToggleLargeLines = 52,
    ToggleStockColors = 53,
    ToggleQualityPanel = 54, ///< It opens only while there is a stock.
    ToggleSlotAxes = 55,
    ToggleCompareColors = 56,
    ToggleCollisionPanel = 57,
};

/// Does not wait for a frame: the next one carries the command out, and the questions answer at once as it will leave
/// the view. Returns 0, also for an unknown command, which does nothing; 1 without a view.
OSV_API int32_t OSV_Command(Render* view, Command command);

} // namespace Ostrel
