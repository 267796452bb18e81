#pragma once

#include "Ostrel/host/InputState.h"
#include "Platform/PresentationWindow.h"

#include <array>
#include <atomic>
#include <mutex>
#include <optional>

namespace Ostrel
{

/// The visible half of an offscreen view: a child of the host window that shows the frames, and gathers the mouse input
/// between the render thread's polls. The host's thread creates and destroys it; the render thread uses it.
class SimpleWnd final : private Platform::PresentationWindow::InputListener
{
public:
    /// Each button's state in a frame, and where the press or release that the frame reads happened.
    struct ButtonPoll
    {
        struct Places
        {
            std::optional<Platform::Point> down;
            std::optional<Platform::Point> up;
        };

        std::array<InputState, Platform::kMouseButtonCount> states;
        std::array<Places, Platform::kMouseButtonCount> places;
    };

    /// Null when the window cannot be made.
    static std::unique_ptr<SimpleWnd> Create(Platform::WindowHandle host);

    Platform::WindowHandle Handle() const { return m_window->Handle(); }
    void SetCursor(Platform::CursorKind kind) { m_window->SetCursor(kind); }

    /// Reads the current context's back buffer and shows it.
    void PresentBackBuffer(Platform::Size size);

    /// Advances every button by one frame. A click between two polls takes two frames, so that neither half is lost.
    ButtonPoll PollButtons();

    double WheelTotal() const { return m_wheelTotal; }

private:
    struct Button
    {
        InputState state = InputState::Up;
        bool wentDown = false;
        bool wentUp = false;
        ButtonPoll::Places places; ///< Of the latest press and release; a release that was never reported has none.

        /// Advances by one frame, and says where the press or release that it reads happened.
        ButtonPoll::Places Step();
    };

    void OnButton(Platform::MouseButton button, bool down, Platform::Point at) override;
    void OnWheel(double notches) override { m_wheelTotal += notches; }

    std::mutex m_inputMutex;
    std::array<Button, Platform::kMouseButtonCount> m_buttons;
    std::atomic<double> m_wheelTotal = 0.0;
    Platform::Frame m_frame;
    std::unique_ptr<Platform::PresentationWindow> m_window; ///< Last, because it reports to the members above.
};

} // namespace Ostrel
