/*
 * Copies rendered frames to a presentation window and turns its button events into one state per
 * frame. OnButton only records flags and places; PollButtons later consumes them, one step for
 * each button. Both hold the input mutex, so events can arrive on another thread than the one that
 * polls.
 */
#include "Ostrel/render/SimpleWnd.h"

#include "Platform/Window.h"

#include <glad/gl.h>

namespace Ostrel
{

std::unique_ptr<SimpleWnd> SimpleWnd::Create(Platform::WindowHandle host)
{
    auto window = std::make_unique<SimpleWnd>();
    // The window keeps reporting to this listener. The object lives on the heap, so its address
    // holds when the unique_ptr is moved out.
    window->m_window = Platform::PresentationWindow::Create(host, *window);
    return window->m_window ? std::move(window) : nullptr;
}

void SimpleWnd::PresentBackBuffer(Platform::Size size)
{
    m_frame.size = size;
    m_frame.pixels.resize(m_frame.RowBytes() * size.height);

    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // Rows of three-byte pixels are padded to four bytes: a width of 5 takes 16 bytes, not 15.
    // RowBytes() must count the same padding, or glReadPixels overruns the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, size.width, size.height, GL_BGR, GL_UNSIGNED_BYTE, m_frame.pixels.data());
    m_window->Present(m_frame);
}

// With the button up and both flags set, the first step takes the press and leaves wentUp; the
// next finds the button down, sees wentUp and takes the release.
SimpleWnd::ButtonPoll::Places SimpleWnd::Button::Step()
{
    // Each step consumes only the event that agrees with its outcome; the other one waits for the next frame.
    const bool down = IsDown(state) ? !wentUp : wentDown;
    (down ? wentDown : wentUp) = false;
    state = Advance(state, down);
    if (state == InputState::Pressed)
        return {.down = places.down};
    if (state == InputState::Released)
        return {.up = places.up};
    return {};
}

SimpleWnd::ButtonPoll SimpleWnd::PollButtons()
{
    const std::lock_guard lock(m_inputMutex);
    ButtonPoll poll;
    for (size_t i = 0; i < m_buttons.size(); ++i)
    {
        // A release outside the window may never be reported to it.
        Button& button = m_buttons[i];
        if (IsDown(button.state) && !button.wentUp &&
            !Platform::IsMouseButtonDown(static_cast<Platform::MouseButton>(i)))
        {
            button.wentUp = true;
            // Drops the place of an earlier release, which would otherwise pass for this one's.
            button.places.up.reset();
        }

        poll.places[i] = button.Step();
        poll.states[i] = button.state;
    }
    return poll;
}

void SimpleWnd::OnButton(Platform::MouseButton which, bool down, Platform::Point at)
{
    const std::lock_guard lock(m_inputMutex);
    Button& button = m_buttons[static_cast<size_t>(which)];
    (down ? button.wentDown : button.wentUp) = true;
    (down ? button.places.down : button.places.up) = at;
}

} // namespace Ostrel
