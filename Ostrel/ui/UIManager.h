#pragma once

#include "Ostrel/kinematics/AxisCodes.h"
#include "Ostrel/ui/Requests.h"
#include "Ostrel/ui/State.h"
#include "Ostrel/ui/UICommand.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Ostrel
{
class RotaryTransform;
struct UIContext;
struct UiTextRecord;
} // namespace Ostrel

namespace Ostrel::UI
{
class Overlay;
class Painter;

/// The root of a view's interface.
///
/// The interface never acts on the scene. It holds a `State` that the view reads, shows what the view hands it, and
/// keeps user actions until the view polls them. It is used under the view lock, on any thread.
/// Setters only store; texts are laid out and GL objects are made by `Draw`, which a hidden view never calls.
class UIManager
{
public:
    explicit UIManager(UIContext& context);
    /// Once it has been drawn, the interface must be destroyed with the view's GL context current.
    ~UIManager();

    // The state.

    const State& GetState() const { return m_state; }
    State* Edit() { return &m_state; }

    void SetHasTool(bool hasTool) { Edit()->scene.hasTool = hasTool; }
    void SetHasToolpath(bool hasToolpath) { Edit()->scene.hasToolpath = hasToolpath; }
    void SetHasWorkpiece(bool hasWorkpiece) { Edit()->scene.hasWorkpiece = hasWorkpiece; }
    void SetHasFixture(bool hasFixture) { Edit()->scene.hasFixture = hasFixture; }
    void SetHasMachine(bool hasMachine) { Edit()->scene.hasMachine = hasMachine; }
    /// Without a stock the quality panel is closed.
    void SetHasStock(bool hasStock);
    /// Display units per millimetre: 1, or 1 / 25.4 for inches.
    void SetUnitFactor(double unitFactor) { Edit()->unitFactor = unitFactor; }
    /// Both in display units.
    void SetCompareRange(float range, float stockToLeave);

    // Playback. Times are normalised.

    double GetPlaybackTime() const { return GetState().playback.Time(); }
    bool IsPlaying() const { return GetState().playback.playing; }
    /// Moves the slider as the user would: the next `TakeSeek` reports it.
    void SetPlaybackTime(double time) { Edit()->playback.Seek(time); }
    /// Moves the slider to a position that the view has already applied.
    void ShowPlaybackTime(double time) { Edit()->playback.ShowTime(time); }
    std::optional<double> TakeSeek() { return Edit()->playback.TakeSeek(); }
    /// `ends` are the cumulative times at which the sections end; `colorIndices` is empty or one palette index each.
    void SetProgressSections(const std::vector<double>& ends, std::vector<std::uint8_t> colorIndices);

    // The frame (render thread).

    /// Hands the frame's input to the panels and gathers what they draw, at the window's current size and DPI.
    void Draw();
    /// Puts what `Draw` gathered on the screen, over the scene.
    void Paint() const;
    void Resize(int width, int height);
    /// Whether the state or the picture of the interface changed since the last call.
    bool TakeChanged();
    bool IsMouseOverUI() const;
    bool IsMouseOverField() const;
    bool IsEditingText() const;
    /// The panels, to look at.
    const Overlay& Panels() const { return *m_overlay; }

    /// Takes over the colours of the current theme with the next `Draw`.
    void ApplyTheme();

    // What the panels show.

    /// The check mark of a menu row, or the face of a button, whose truth lies outside the interface.
    void SetItemChecked(UICommand item, bool checked);
    bool IsItemChecked(UICommand item) const;
    /// `rotary` names the rotary axes to list; it may be null.
    void UpdatePositionInfo(const UiTextRecord& record, const RotaryTransform* rotary);
    /// Shows the distance between two points (millimetres) and returns it, unscaled; `clear` empties the panel.
    double SetMeasurementInfo(bool clear, const glm::dvec3& from, const glm::dvec3& to);
    /// The operation names in toolpath order.
    void SetListItems(const std::vector<std::u16string>& names);
    /// When an operation was chosen, the next poll goes back to all of them.
    void ClearListSelection();
    /// The text beside the cursor; empty for none.
    void SetAnnotation(std::u16string_view text);
    /// Progress of a background task; the bar shows the least advanced one.
    void SetProgress(std::uint32_t task, std::uint32_t percent);

    void ShowStockQuality(const QualitySettings& settings);
    void ShowStockRemoval(bool refine, bool simplify);
    /// Whether some setup has a live stock-mesh engine.
    void SetEngineAvailable(bool available);

    void ShowCollisionSettings(const CollisionSettings& settings);
    void SetCollisionCheckRunning(bool running);
    void SetCollisionRows(const std::vector<CollisionRow>& rows);

    void SetMachineAxes(const std::vector<AxisRange>& axes);
    /// Millimetres or degrees, in the order of the axes.
    void SetAxisPositions(const std::vector<double>& positions);

    /// `axis` is 0, 1 or 2; positions are in millimetres.
    void ShowCuttingPlaneInput(const glm::vec3& position, int axis, bool flipped);
    void ShowWorkpiecePositionInput(const glm::vec3& position);
    /// What the coordinate panel edits; `None` while it is hidden.
    GnomonMode GetGnomonMode() const;
    void HideGnomonInput();
    /// Closes the coordinate panel as its close button does: the next poll reports it.
    void CloseGnomonInput();

    // Why the playback stopped. The message stays while the playback stays at `time`.

    void ShowCollisionStop(double time, std::u16string_view first, std::u16string_view second);
    void ShowLimitStop(double time, char axisLetter);
    void ShowToolChangeStop(double time, const std::u16string& from, const std::u16string& to);
    void ShowOperationChangeStop(double time, std::uint32_t from, std::uint32_t to);
    void ShowOptionalStop(double time);

    // What the user did. Each call takes what it returns.

    UICommand PollCommand();
    NavigationInput PollNavigation();
    GnomonInput PollGnomonInput();
    /// Millimetres or degrees; empty when no axis was moved.
    AxisValueMap PollAxisSliders();
    QualityInput PollStockQuality();
    CollisionInput PollCollisionPanel();
    std::optional<ColorRequest> PollColorRequest();
    std::optional<SelectionRectangle> PollSelection();

private:
    UIContext& m_context;
    State m_state;
    State m_lastSeenState;
    bool m_uiChanged = true;
    float m_aspectRatio = 1.0f;
    std::unique_ptr<Overlay> m_overlay;
    std::unique_ptr<Painter> m_painter;
};

} // namespace Ostrel::UI
