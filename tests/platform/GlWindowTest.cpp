/*
 * Runs windows against a real window system, with a host window that the fixture creates and the
 * tests drive by simulated keys and posted messages. The tests follow input from the host to the
 * library: as events of a window attached to it, as the state of held keys, and as raw window
 * messages. The window system is started before each test body and stopped after it.
 */
#include "Platform/GlWindow.h"

#include "Platform/Window.h"
#include "Platform/WindowSystem.h"
#include "tests/support/HostWindow.h"

#include <gtest/gtest.h>

namespace
{

using namespace Platform;

class Windows : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(StartWindowSystem()); }
    void TearDown() override { StopWindowSystem(); }

    Testing::HostWindow host{200, 100};
};

TEST_F(Windows, AnUnseenWindowTakesTheKeyboardForItsHost)
{
    const auto window = GlWindow::Create({.style = WindowStyle::Borderless, .size = {200, 100}});
    ASSERT_TRUE(window);
    window->AttachUnseen(host.Handle());
    window->Focus();
    for (const char* key : {"5", "BackSpace"})
    {
        host.PressKey(key);
        host.ReleaseKey(key);
    }

    std::u32string typed;
    // Keys may arrive over several polls, so the text gathers across calls and the wait ends once
    // a Backspace press is its last character.
    const auto readKeys = [&]
    {
        for (const WindowEvent& event : window->PollEvents())
        {
            if (const auto* character = std::get_if<CharEvent>(&event))
                typed += character->codePoint;
            if (const auto* key = std::get_if<KeyEvent>(&event); key && key->key == EditKey::Backspace && !key->repeat)
                typed += U'\b';
        }
        return typed.ends_with(U'\b');
    };
    EXPECT_TRUE(Testing::Eventually(readKeys));
    EXPECT_TRUE(typed.starts_with(U'5'));
}

TEST_F(Windows, KeysHeldForAnotherWindowDoNotCount)
{
    Testing::HostWindow other(200, 100);
    host.GiveKeyboard(host.Handle());
    host.PressKey("Control_L");
    EXPECT_TRUE(ReadKeyboard(host.Handle()).IsDown(Key::LeftControl));
    EXPECT_FALSE(ReadKeyboard(host.Handle()).IsDown(Key::RightControl));
    EXPECT_FALSE(ReadKeyboard(other.Handle()).IsDown(Key::LeftControl));
    host.ReleaseKey("Control_L");
}

TEST_F(Windows, MessagesKeepAllTheirBits)
{
    // Each value would change in a narrower type: the first needs more than 16 bits, the second
    // sets bits in both 32-bit halves, and the third lies below the 32-bit minimum of
    // -2,147,483,648.
    const Testing::PostedMessage sent{0xFFFF'FFFE, 0x8000'0001'8000'0002, -5'000'000'000};
    PostWindowMessage(host.Handle(), sent.message, sent.wParam, sent.lParam);
    ASSERT_TRUE(Testing::Eventually([&] { return !host.Messages().empty(); }));
    EXPECT_EQ(host.Messages().front(), sent);
}

} // namespace
