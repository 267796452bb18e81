#pragma once

#include "Ostrel/Camera.h"
#include "Ostrel/Collision.h"
#include "Ostrel/Interface.h"
#include "Ostrel/Machine.h"
#include "Ostrel/Playback.h"
#include "Ostrel/Stock.h"
#include "Ostrel/host/AABB.h"
#include "Ostrel/host/InputBindings.h"
#include "Ostrel/host/UIContext.h"
#include "Ostrel/render/FrameSignals.h"
#include "Ostrel/render/FrameTasks.h"
#include "Ostrel/render/HostChannels.h"
#include "Ostrel/render/HostCopies.h"
#include "Ostrel/render/HostRequests.h"
#include "Ostrel/render/HostShared.h"
#include "Ostrel/render/HostSide.h"
#include "Ostrel/render/HostUnits.h"
#include "Ostrel/render/PlaybackRequests.h"
#include "Ostrel/render/SimulationSettings.h"
#include "Ostrel/render/Switches.h"
#include "Ostrel/render/ViewCuttingPlane.h"
#include "Ostrel/render/ViewDisplay.h"
#include "Ostrel/render/ViewLock.h"
#include "Ostrel/render/ViewMachine.h"
#include "Ostrel/render/ViewMeasure.h"
#include "Ostrel/render/ViewTheme.h"
#include "Ostrel/render/ViewToolpath.h"
#include "Ostrel/render/ViewTools.h"
#include "Ostrel/render/WorkpieceOrigin.h"
#include "Ostrel/render/state/FrameState.h"
#include "Ostrel/render/state/FramingState.h"
#include "Ostrel/render/state/MouseState.h"
#include "Ostrel/render/state/PickState.h"
#include "Ostrel/render/state/PlayState.h"
#include "Ostrel/render/state/PlaybackState.h"
#include "Ostrel/render/state/PoseState.h"
#include "Ostrel/render/state/StockState.h"
#include "Ostrel/ui/UICommand.h"
#include "Platform/Window.h"

#include <atomic>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <span>
#include <thread>
#include <type_traits>

namespace Ostrel
{

class AxesIndicator;
class BoxRenderer;
class Camera;
class Gnomon;
class Mouse3dLink;
class RotaryTransform;
class SetupSimulation;
class SessionData;
class SimpleWnd;
class SimulationWorkspace;
class StockMeshBuilder;
class ToolpathData;
class ToolTable;
class ViewCollisions;
class ViewGeometries;
struct HostToolTable;
struct SessionSettings;

namespace UI
{
class UIManager;
struct GnomonInput;
} // namespace UI

/// The hints in force when a view was created; see Hint.
struct ViewHints
{
    bool offscreenPresentation = false;
    bool toolAxisIsDirection = false;
    bool hidden = false;
};

struct GlDescription
{
    std::string vendor;
    std::string renderer;
    std::string version;
};

/// A view: a window, the thread that draws it, and everything that is simulated in it.
///
/// It falls in two parts. What host threads may touch without the view lock comes first: the view's life, its
/// threads and channels, and the records it shares with them (HostSide), each under a lock of its own; exports reach
/// these through Host(), and the tasks and waits below. Everything after that is the render thread's and is used under
/// the view lock: an export reaches it only through WithView (the exports' Boundary.h) or a task that a frame runs.
/// Handlers (handlers/) run on whichever thread calls them and do no GL work; steps (steps/) run on the render thread,
/// in the order of FrameLoop.cpp, and take what the exports left for them at the start of each frame
/// (TakeHostRequests).
class Render
{
    /// The table of switches says where the view keeps each.
    friend std::span<const Switch> Switches();

    /// What a task is handed of the view, which need not be what the view shows other steps (FrameTasks.h).
    template <class Part>
    friend Part& PartOf(Render& view);
    template <RecordOfParts Parts>
    friend Parts PartsOf(Render& view);

public:
    // ======== What host threads may touch without the view lock ========

    // ---- Life (Render.cpp)

    /// `hostWindow` may be null.
    Render(WindowHandle hostWindow, const ViewHints& hints);
    ~Render();

    /// Starts the render thread and waits for its first frame. False when there is no window or context to be had.
    bool StartView();

    /// Ends the render thread and waits for the host calls that are still inside the view.
    void StopView();

    ViewLock& Lock() { return m_lock; }
    FrameSignals& Signals() { return m_signals; }
    HostChannels& Channels() { return m_channels; }
    const GlDescription& GetGlDescription() const { return m_glDescription; }

    /// Once this is true the view's objects may be gone, and exports fail.
    bool IsClosing() const { return m_signals.IsClosing(); }

    // ---- Threads (Render.cpp)

    bool IsRenderThread() const { return std::this_thread::get_id() == m_renderThreadId; }

    /// The window that the user sees, which stays the same while the view lives; null when there is none (any more).
    WindowHandle GetWindowHandle() const { return m_shownWindow; }

    // ---- The records shared with host threads, each under its own lock (HostSide.h)

    HostSide& Host() { return m_host; }
    const HostSide& Host() const { return m_host; }

    /// As the readings answer it, but for whether a collision run is under way, which is asked of the run itself.
    bool PublishedAnswer(Question question) const;

    // ---- Tasks that the host leaves for the frame, and the one way to wait for them (FrameTasks.cpp)

    /// Leaves `task` for the next frame and returns; what it fails with goes to the error list.
    void LeaveTask(FrameTask task);

    /// The one way in which a call waits for the frame: runs `step` as a task, and again in each frame after the one
    /// that ran it, until it returns true, and waits on that task's ticket alone, holding no lock. For a result that
    /// frames bring about, as a surface read back or a cut made. Its second argument says that no frame will come, as
    /// in the host's listener, where nothing waits: the step then does what it can and leaves the rest to the frames.
    /// False when the view closes first, after which the step does not run any more; rethrows what it threw. Getters
    /// of what its first round `changes` wait for the readings and snapshots that show it.
    bool RunTaskUntil(const std::function<bool(Render&, bool last)>& step, uint8_t changes = Changes::Nothing);

    /// RunTaskUntil for a body that one frame completes: what the body returns, or nothing when the view closes
    /// first; for a body that returns nothing, whether it ran.
    template <class Body>
    auto AskFrame(Body&& body, uint8_t changes = Changes::Everything)
    {
        using Result = std::invoke_result_t<Body&, Render&>;
        if constexpr (std::is_void_v<Result>)
            return RunTaskUntil(
                [&](Render& view, bool)
                {
                    body(view);
                    return true;
                },
                changes);
        else
        {
            std::optional<Result> result;
            RunTaskUntil(
                [&](Render& view, bool)
                {
                    result = body(view);
                    return true;
                },
                changes);
            return result;
        }
    }

    /// RunTaskUntil for a step that is handed only the part of the view, or the record of parts, that it reaches
    /// (Hand in FrameTasks.h).
    template <class Part, class Step>
    bool RunTaskUntilOn(Step&& step, uint8_t changes = Changes::Nothing)
    {
        return RunTaskUntil([&](Render& view, bool last) { return step(Hand<Part>(view), last); }, changes);
    }

    /// AskFrame for a body that is handed only the part of the view, or the record of parts, that it reaches.
    template <class Part, class Body>
    auto AskFrameOn(Body&& body, uint8_t changes)
    {
        return AskFrame([&](Render& view) { return body(Hand<Part>(view)); }, changes);
    }

    /// Waits, if tasks have been left that change what a getter `reads` (Changes) and that the snapshots and readings
    /// do not show yet, on a ticket that the frame which publishes them completes: what a setter left a task for reads
    /// back at once. False when the view closes first.
    bool AwaitTasks(uint8_t reads);

    // ---- The stock's exports that wait for a result, each for that alone and holding no lock
    //      (handlers/StockHandlers.cpp, handlers/SessionExport.cpp)

    /// Returns once a frame has applied the definition; false when the view closed before it could be left.
    bool CreateStock(const HostStockDefinition& definition);

    /// Calls `read` once the surface that was due when asked has been read back, or at once with the last surface
    /// there is in the listener; not without a stock. False when the view closes first.
    bool ReadStockSurface(const std::function<void(StockMeshBuilder&)>& read);

    /// Served from the surface that was due when asked, once it has been read back; all zero without a stock.
    DexelData GetDexelData();

    /// Returns once the run's request has been taken, after the run under way has ended; or, with nothing to refine,
    /// once the host has been told so.
    void RunMeshRefinement();

    /// Returns once the host's cut is in the stock, while the frames go on; at once without a stock, and in the
    /// listener. False when its tool was refused, and the stock is cut without it.
    bool CutStock(CutRequest segments, const ToolTableEntry& tool);

    /// Returns once the refinement under way has ended; in the listener, once it is asked to end.
    void AbortMeshRefinement();

    /// Returns once the stock's mesh is there to be written; false when no export could start.
    bool ExportSolid(const std::filesystem::path& path);

    /// Starts a comparison once the one under way has finished; nothing without a stock. False when the view closes
    /// first.
    bool CalculateLucidra(const LucidraParameters& parameters, uint32_t value);

    /// Writes a session file of the view as a frame leaves it, on this thread. False when the view closes first;
    /// throws when the file cannot be written.
    bool SaveSession(const std::filesystem::path& path);

    // ---- The playback position (handlers/PlaybackHandlers.cpp)

    /// Leaves a request, and with `wait` waits, holding no lock, for the frame to take it, and for nothing else; then
    /// tells whether the position changed, false also when the request cannot be taken.
    bool SetProgressRequest(double value, ProgressMode mode, bool wait);

    // ---- The collision run, under its own lock (FrameTasks.cpp)

    /// The findings of the collision run as they are now, valid until the next call.
    HostArray<CollisionReportItem> HandCollisionReport();

    /// Starts a full collision run, or says false while one is active.
    bool StartCollisionRunFromHost();

    /// Asks the collision run to end; false when none is active.
    bool AbortCollisionRunFromHost();

    // ======== The render thread's: under the view lock ========

    void RequestRedraw() { m_redraw = true; }
    /// Draws the picture again, of a scene that has not changed.
    void RequestRepaint() { m_repaint = true; }

    // ---- What the view owns

    UI::UIManager& Ui() const { return *m_ui; }
    /// Most steps pose, draw or read the machine, and so the view hands it out beside its part (ViewMachine).
    Machine& GetMachine() { return m_machine.Model(); }
    /// Read by most steps, and so handed out beside its part (ViewTools).
    ToolTable& Tools() { return m_tools.Table(); }
    SimulationWorkspace& Workspace() const { return *m_workspace; }
    InputBindings& Bindings() { return m_bindings; }

    /// Null until the host sets one. Most steps read it, and so the view hands it out beside its part (ViewToolpath).
    ToolpathData* GetToolpath() const { return m_toolpath.Data(); }

    /// Null in a hidden view.
    Camera* GetCamera() const { return m_camera.get(); }

    /// The host's unit, and the precision of the meshes.
    const HostUnits& Units() const { return m_units; }

    // ---- Toolpath and tools (handlers/ToolpathHandlers.cpp)

    void SetToolpath(const HostToolpath& toolpath);
    void SetToolTable(const HostToolTable& tools);

    // ---- The machine (handlers/MachineHandlers.cpp)

    /// `source` is the definition's text, or its folder.
    void LoadMachine(const std::string& source, DefinitionLayout layout, bool sourceIsFolder, MachineUnit unit);
    void CreateDefaultMachine(MachineUnit unit);
    void LoadMachineModels(std::span<const HostMachineModel> models);
    void LoadMachineModelsFromFolder(const std::string& path);
    void SetMachineOrigin(const glm::vec3& origin, bool inHostUnits);

    /// The origin last set, else the machine's suggestion; in host units.
    glm::vec3 GetMachineOrigin() const;

    /// The machine's own suggestion, in host units.
    glm::vec3 GetDefaultMachineOrigin() const;

    /// From machine coordinates to the scene.
    const glm::mat4& GetMachineBaseTransform() const { return m_machine.Model().ModelMatrix(); }

    // ---- Collision checks: their settings, checker and runs (ViewCollisions.h, handlers/CollisionHandlers.cpp)

    ViewCollisions& Collisions() const { return *m_collisions; }

    /// False while a full run is active.
    bool StartCollisionDetection();

    /// Playback has started at, or jumped to, this normalised time: starts a look-ahead run if it is to stop for
    /// collisions.
    void CheckCollisionsAhead(double time);

    // ---- The stock (handlers/StockHandlers.cpp)

    /// Leaves the definition for the next frame to apply; the getter reads it back at once.
    void SetStockDefinition(const HostStockDefinition& definition);
    HostStockDefinition GetStock() const;
    void SetStockEnhanceSettings(const StockEnhanceSettings& settings);

    /// Stops the cut where it is; a position that the host asked for in the same frame waits for the next.
    void CancelStockCalculation();

    /// Starts to write the stock in the host's units; false without a stock and while another export runs.
    bool StartSolidExport(const std::filesystem::path& path);

    // ---- Workpieces, fixtures and the machine's components (ViewGeometries.h, handlers/GeometryHandlers.cpp)

    ViewGeometries& Geometries() const { return *m_geometries; }

    /// ViewGeometries::List and Update, for the steps that show and hide them.
    std::vector<GeometryRecord> GetGeometries() const;
    bool UpdateGeometry(const GeometryRecord& record);

    // ---- Settings (handlers/SettingsHandlers.cpp)

    const StockRemovalSettings& GetStockRemovalSettings() const { return m_settings.Removal(); }

    /// In the host's units.
    StockCompareSettings GetStockCompare() const;

    // ---- Framing (handlers/FramingHandlers.cpp)

    /// Around everything that is shown, in the scene.
    AABB GetSceneBounds() const;
    void SetView(StandardView view);
    void SetCamera(const HostCameraAxes& axes, const HostViewPair& centre, const HostViewPair& size);

    // ---- The cross-section plane (steps/Gizmos.cpp)

    void SetCuttingPlane(const HostCuttingPlane& settings);
    HostCuttingPlane GetCuttingPlane() const;

    /// Null in a hidden view.
    const CuttingPlane* Plane() const { return m_cuttingPlane.Plane(); }

    // ---- Questions and commands (handlers/Questions.cpp, handlers/Commands.cpp)

    bool Answer(Question question);
    void RunCommand(Command command);

    /// What the questions answer now, and what the view is where a command depends on it.
    CommandRecord RecordCommands();

    /// Under the view lock: makes the answers and settings of now the ones that the exports without it read, when
    /// they are not already, and tells the callers that wait for tasks applied since the last time.
    void PublishReadings();

    /// The answers and settings of now, as the exports without the lock would read them once published.
    ViewReadings ReadView();

    /// Publishes the tables and lists that getters read without the lock; part of PublishReadings.
    void PublishTables();

    /// Publishes what the stock's getters read; part of PublishReadings, and called again in a frame before the host
    /// is told of what they read.
    void PublishStockReadings();
    StockReadings ReadStock();

    // ---- What the host left for the view (handlers/HostRequestHandlers.cpp)

    /// Applies the requests that the host left, in their order.
    void ApplyHostRequests();

    // ---- Session files (handlers/SessionExport.cpp)

    /// Gives the lock up while it writes. Throws when the file cannot be written.
    void ExportSessionData(const std::filesystem::path& path);
    void CaptureSession(SessionData& session);

    // ---- Colours (ViewTheme.h, steps/Pickups.cpp)

    /// Makes the view's built-in theme the current one, and the interface and the next picture show it.
    void ApplyColorTheme();

private:
    /// Leaves a task that runs `step`, and again in each frame after it until the step completes `ticket`. The first
    /// round wakes the frame loop, and getters of what it `changes` wait for it.
    void LeaveStep(std::shared_ptr<FrameTicket> ticket, std::function<bool(Render&)> step, uint8_t changes,
                   bool firstRound);

    // ---- Window and thread (RenderWindow.cpp)

    void RenderThreadMain(std::promise<bool> started);
    bool CreateRenderWindow();
    void CreateSceneObjects();
    void DestroySceneObjects();
    void OnWindowSize(Platform::Size size);
    void PollWindowEvents();
    void FollowPresentationSize();

    // ---- The frame (FrameLoop.cpp)

    /// True when the user closed the window.
    bool RunFrameLoop();
    void RunFrame();
    void PaceFrame();
    void FollowWindow();
    /// What the exports left since the last frame, taken in one place before every other step.
    void TakeHostRequests();
    void UpdateInterface();
    void HandleInput();
    void UpdateScene();
    void UpdateSimulation();
    void DrawOrIdle();
    void FinishFrame();
    bool CollectChanges();
    void Idle();

    // ---- Pickups (steps/Pickups.cpp)

    void ProcessPendingRemovals();
    void FollowColorTheme();
    void UpdateMachine();
    /// Must come before the workspace applies a new stock.
    void FollowCollisionRun();

    // ---- Playback position (steps/PlaybackPickup.cpp)

    void SetProgress();
    /// False when no request was waiting.
    bool TakePendingPosition();

    // ---- Input (steps/Input.cpp)

    void FollowFocus();
    void HandFocusBack();
    void PollInput();
    void UpdateCamera();
    void ReportRightClick();
    void HandleFitRequest();
    void CycleToolDisplayMode();
    void UpdateCursor();

    // ---- Pointing and measuring (steps/Picking.cpp)

    /// Returns the playback position, which a click on a point of the toolpath changes.
    double UpdateHoverPick(double position);
    void HoverMove(std::optional<int> move);

    void UpdateMeasurement();

    // ---- Gizmos and their panel (steps/Gizmos.cpp)

    void UpdateWorkpieceGizmo();
    void MoveWorkpiece(const glm::vec3& origin);
    void HandleGizmoInput();
    void ApplyGizmoPanel(const UI::GnomonInput& input);
    void UpdateCuttingPlane(double position);
    void PlaceCuttingPlane(double position);

    // ---- Zoom window and local stock (steps/ZoomWindow.cpp)

    void BeginRectangle(bool zooms);
    void ProcessZoomWindow();

    // ---- Jumps of the user (steps/NavigationButtons.cpp); each returns the playback position after it

    double HandleNavigationButtons(double position);
    double SelectOperation(double position, int operation);

    /// Goes no further than the ends of the operation that is chosen.
    double JumpTo(double position);

    // ---- Read-outs (steps/PositionInfo.cpp)

    void UpdatePositionInfo(const ToolAssembly* tool, double position);

    // ---- The panels (steps/Panels.cpp)

    void RunInterface();
    void ApplyQualityPanel();
    void ApplyCollisionPanel();
    void ApplyAxisSliders();
    void PickRequestedColor();

    // ---- The toolbar (steps/ToolbarCommands.cpp)

    void SyncToolbar();
    void HandleUICommands();
    void RunUICommand(UICommand command);
    void ToggleGeometryVisibility(UICommand command);
    /// Sets the toolbar's head, table, base, workpiece and fixture toggles from what the scene shows.
    void ShowGeometryVisibilityOnToggles();
    void SaveStockFromDialog();

    // ---- Playing (steps/PlaybackAdvance.cpp)

    void AdvancePlayback();

    /// Where `step` leads from `time`: less far while the stock lags behind the tool.
    double HoldBack(double time, double step) const;

    /// True when the playback has stopped on its way.
    bool CheckPlaybackStops(double from, double to);
    void WatchCutEvents(bool collectNow);

    /// Whether a stop condition may still be met by a cut that is not finished.
    bool AwaitsCutEvents() const;
    void PlayTo(double next);

    // ---- Pose (steps/Pose.cpp)

    void UpdateWorkspaceAndMachineParts();
    void UpdatePose(double position, ToolAssembly* tool);
    bool PoseOnToolpath(double position, const ToolAssembly* tool);
    void PlaceWorkpiece(bool machineMoved);
    void UpdateOverlayTransforms();

    // ---- The stock (steps/StockStep.cpp)

    /// True while there is work for the next frame.
    bool UpdateStock(double position);
    void HandOverToSetup(SetupSimulation& setup);
    void FeedCollisionRun();
    bool CutCurrentStock(SetupSimulation& setup, double position);

    // ---- Drawing (steps/DrawScene.cpp)

    void DrawScene();
    void DrawSolids();
    void DrawTool();
    void DrawToolpath();
    void DrawOverlays();
    /// Whether the next frame's input may read the depth of this picture.
    bool NeedsPickingDepth() const;
    /// Copies the scene's depth for picking, when the cursor can point into it.
    void KeepDepthForPicking();
    void Present();

    // ---- Session files (handlers/SessionExport.cpp)

    void HandleSessionHotKey();
    void CaptureJob(SessionData& session);
    void CaptureViewState(SessionData& session);
    SessionSettings CaptureSettings() const;
    std::map<uint32_t, uint8_t> CollectQuestionAnswers();

    // ---- Parts of the handlers

    /// The plain switch that answers the question; null when there is none, or none in a hidden view.
    bool* FindSwitch(Question question);
    void Toggle(Question question);
    /// Makes the view what `after` says, where it differs from `before`, which the view was.
    void AdoptCommands(const CommandRecord& before, const CommandRecord& after);
    void RunInterfaceCommand(Command command);
    void RunSimulationCommand(Command command);
    void RunCameraCommand(Command command);

    /// Takes a new toolpath up in every part of the view that depends on it.
    void ApplyToolpath();

    void UpdateGeometryToggles();

    void AdoptMachine();
    /// Tells the machine, the cut and the limit check where the origin now is; `moved` when it moved.
    void FollowMachineOrigin(bool moved);
    void FinishLoadingModels(bool hasModels);

    AABB GetMoveViewBounds();
    void FrameNewContent();

    // ======== What host threads may touch without the view lock ========

    // ---- Threads and channels

    const WindowHandle m_hostWindow;
    const ViewHints m_hints;
    ViewLock m_lock;
    FrameSignals m_signals;
    HostChannels m_channels;
    std::thread m_renderThread;
    std::thread::id m_renderThreadId;
    std::atomic<WindowHandle> m_shownWindow = nullptr; ///< Set by the render thread once its window exists.
    std::atomic<unsigned> m_waitingCalls = 0;          ///< Exports that wait for frames to bring a result about.

    HostSide m_host;

    // ======== The render thread's: under the view lock ========

    TaskCounts m_appliedTasks{}; ///< Since the readings were last published.

    // ---- Window and input

    std::unique_ptr<SimpleWnd> m_presentation; ///< Only in an offscreen view.
    Platform::Size m_presentationSize;
    std::unique_ptr<Platform::GlWindow> m_window;
    Platform::Size m_size;
    GlDescription m_glDescription;
    UIContext m_context;
    InputBindings m_bindings;
    MouseState m_mouse;
    Platform::KeyboardState m_keyboard;

    // ---- What is simulated; never null

    ViewToolpath m_toolpath; ///< Holds no toolpath until the host sets one, and no renderer in a hidden view.
    ViewTools m_tools;
    ViewMachine m_machine;
    std::unique_ptr<SimulationWorkspace> m_workspace;
    std::unique_ptr<ViewGeometries> m_geometries;
    std::unique_ptr<ViewCollisions> m_collisions;

    // ---- What shows it; a hidden view has the interface's state and none of the rest

    std::unique_ptr<UI::UIManager> m_ui;
    std::unique_ptr<Camera> m_camera;
    std::unique_ptr<Mouse3dLink> m_mouse3d;
    std::unique_ptr<BoxRenderer> m_boxRenderer;
    std::unique_ptr<AxesIndicator> m_cornerAxes;
    std::unique_ptr<AxesIndicator> m_machineAxes;
    std::unique_ptr<AxesIndicator> m_workpieceAxes;
    std::unique_ptr<Gnomon> m_workpieceGizmo;

    // ---- Settings

    HostUnits m_units;
    SimulationSettings m_settings;

    WorkpieceOrigin m_origin;

    ViewTheme m_theme;
    ViewDisplay m_display;
    ViewCuttingPlane m_cuttingPlane;

    // ---- State of the steps

    FrameState m_frame;
    PlaybackState m_playback;
    PlayState m_play;
    FramingState m_framing;
    PoseState m_pose;

    StockState m_stock;
    HoverState m_hover;
    ViewMeasure m_measure;
    LocalStockRequest m_localStockRequest;
    bool m_rectangleZooms = false; ///< The rectangle that the user is dragging is a zoom window.
    bool m_placingWorkpiece = false;
    bool m_redraw = true;
    bool m_repaint = false;
};

} // namespace Ostrel
