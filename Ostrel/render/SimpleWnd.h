#pragma once

#include "Ostrel/host/InputState.h"
#include "Platform/PresentationWindow.h"

#include <array>
#include <atomic>
#include <mutex>

namespace Ostrel
{

/// The visible half of an offscreen view: a child of the host window that shows the frames, and gathers the mouse input
/// between the render thread's polls. The host's thread creates and destroys it; the render thread uses it.
class SimpleWnd final : private Platform::PresentationWindow::InputListener
{
public:
    using ButtonStates = std::array<InputState, Platform::kMouseButtonCount>;

    /// Null when the window cannot be made.
    static std::unique_ptr<SimpleWnd> Create(Platform::WindowHandle host);

    Platform::WindowHandle Handle() const { return m_window->Handle(); }
    void SetCursor(Platform::CursorKind kind) { m_window->SetCursor(kind); }

    /// Reads the current context's back buffer and shows it.
    void PresentBackBuffer(Platform::Size size);

    /// Advances every button by one frame. A click between two polls takes two frames, so that neither half is lost.
    ButtonStates PollButtons();

    double WheelTotal() const { return m_wheelTotal; }

private:
    struct Button
    {
        InputState state = InputState::Up;
        bool wentDown = false;
        bool wentUp = false;

        void Step();
    };

    void OnButton(Platform::MouseButton button, bool down) override;
    void OnWheel(double notches) override { m_wheelTotal += notches; }

    std::mutex m_inputMutex;
    std::array<Button, Platform::kMouseButtonCount> m_buttons;
    std::atomic<double> m_wheelTotal = 0.0;
    Platform::Frame m_frame;
    std::unique_ptr<Platform::PresentationWindow> m_window; ///< Last, because it reports to the members above.
};

} // namespace Ostrel
