#pragma once

#include "Platform/Mouse3d.h"

#include <chrono>
#include <optional>

namespace Ostrel
{

struct CameraModel;

/// A camera as the driver of a 3D mouse sees it: the answers to all that the driver reads and writes.
///
/// It has no lock. Whoever hands the properties to the driver sees to it that they are called under the camera's.
class CNavigationModel
{
public:
    /// A command that the user has put on one of the device's buttons.
    struct CommandEvent
    {
        std::string command;
        bool handled = false;
    };

    template <class... Arguments>
    using Signal = std::vector<std::function<void(Arguments...)>>;

    /// `camera` must outlive the model. It takes no joystick from here on, since a 3D mouse also shows up as one.
    explicit CNavigationModel(CameraModel& camera);

    /// They refer to the model.
    std::vector<Platform::Mouse3d::Property> Properties();

    Signal<CommandEvent&> onCommand;
    Signal<int32_t> onKeyDown;
    Signal<int32_t> onKeyUp;
    Signal<> onSettingsChanged;

private:
    using Answer = Platform::Mouse3d::Answer;
    using Result = Platform::Mouse3d::Result;

    Answer GetAffine() const;
    Answer GetPointerPosition() const;
    Answer GetExtents() const;
    Answer GetFieldOfView() const;
    Answer GetFrustum() const;
    Answer GetSceneBox() const;
    Answer GetSceneCentre() const;
    Answer GetSelectionAffine() const;

    Result SetAffine(const Platform::Mouse3d::Matrix& matrix);
    Result SetExtents(const Platform::Mouse3d::Box& extents);
    Result SetFieldOfView(const double& radians);
    Result SetSelectionAffine(const Platform::Mouse3d::Matrix& matrix);
    Result SetActiveCommand(const std::string& command);
    Result SetSettingsChanged(const int32_t& count);
    Result SetKeyPress(const int32_t& key);
    Result SetKeyRelease(const int32_t& key);
    Result SetTransaction(const int32_t& transaction);
    Result SetMotion(const bool& moving);

    CameraModel& m_camera;
    Platform::Mouse3d::Matrix m_selectionAffine;
    int32_t m_settingsChanges = -1;

    // For the frame rate of the present motion.
    std::optional<std::chrono::steady_clock::time_point> m_motionStart;
    int32_t m_transactions = 0;
};

} // namespace Ostrel
