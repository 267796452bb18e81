#pragma once

/// The parts of placing what moves with the playback position that reach less than the whole view.
namespace Ostrel
{

class Camera;
class Machine;
class ToolpathData;
class ViewMachine;
struct PlaybackState;
struct PoseState;

namespace UI
{
class UIManager;
} // namespace UI

/// What turning the spindle reaches: the toolpath, which may be null, with the spindle's speed of each move; the
/// interface's playback, whose position and play it follows; the machine, whose spindle it turns; and the playback
/// state, which keeps the toolpath time that the spindle has been turned up to.
struct SpindleAnimation
{
    const ToolpathData* toolpath;
    const UI::UIManager& ui;
    Machine& machine;
    PlaybackState& playback;
};

/// Turns the spindle as far as the toolpath's time moved since the last frame while the playback plays, and stands it
/// at zero on a move without a spindle's turn. True when it turned, so that the picture is drawn again.
bool AnimateSpindle(const SpindleAnimation& parts);

/// What a camera that follows the tool reaches: the camera, the machine, which places the tool, the pose's record of
/// where the tool's tip was and whether the machine was shown, and the interface's switch of the following.
struct ToolFollowing
{
    Camera& camera;
    const ViewMachine& machine;
    PoseState& pose;
    const UI::UIManager& ui;
};

/// Turns the camera's tool orientation with the tool, and moves the camera by as much as the tool's tip moved while it
/// follows the tool, or once the machine was shown or hidden, so that the tool keeps its place on the screen.
void FollowToolWithCamera(const ToolFollowing& parts);

} // namespace Ostrel
