#pragma once

#include "Ostrel/ui/Playback.h"
#include "Ostrel/ui/Requests.h"
#include "Ostrel/ui/toolkit/Buttons.h"
#include "Ostrel/ui/toolkit/Slider.h"

#include <deque>

namespace Ostrel::UI
{

/// The playback panel: the progress and speed sliders, play and pause, and the jump buttons.
class Navigation : public UIElement
{
public:
    explicit Navigation(const UIElement* window);

    /// Records hover and jumps in `input`.
    void Draw(Playback& playback, NavigationInput& input);

    Slider progress;

private:
    void DrawSpeed(Playback& playback);
    void DrawButtons(Playback& playback, NavigationInput& input);

    Rectangle m_background{this, {}, 0.2f};
    DualSlider m_speed;
    ControlButton m_playPause{this, At(kBottom)};
    std::deque<ControlButton> m_jumpButtons;
    double m_committedSpeed = Playback::kStandstill; ///< The speed when no dot was last held.
};

} // namespace Ostrel::UI
