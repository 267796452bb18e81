/*
 * Checks the playback arithmetic on Playback alone, then the same behaviour through the panel's
 * sliders and buttons. A seek by the user waits until it is taken once, while a time shown by the
 * host moves the slider without causing a seek. Speed runs from backwards through a standstill in
 * the middle to forwards, and is tied to whether playback is running.
 */
#include "tests/ui/InterfaceTest.h"

namespace Ostrel::UI
{
namespace
{

class PlaybackPanel : public InterfaceTest
{
protected:
    PlaybackPanel() { state().playbackPanelShown = true; }

    // The helpers take a place from 0 to 1 along a slider, or a pixel offset from the middle of
    // the button row at x = 800.
    static glm::vec2 OnProgress(float place) { return {138 + 1120 * place, 833}; }
    static glm::vec2 OnSpeed(float place) { return {1278 + 184 * place, 833}; }
    static glm::vec2 OnButton(float offset) { return {800 + offset, 856}; }
};

TEST(Playback, TheSpeedFactorIsOneAtThreeQuartersAndOddAboutTheMiddle)
{
    const std::pair<double, double> cases[] = {{0.5, 0}, {0.75, 1}, {0.25, -1}, {1, 113.137085}, {0, -113.137085}};
    for (const auto& [speed, factor] : cases)
        EXPECT_NEAR(Playback{.speed = speed}.SpeedFactor(), factor, 1e-6);
}

TEST(Playback, OnlyASeekThatMovesTheSliderIsReported)
{
    Playback playback{.rangeStart = 0.25, .rangeEnd = 0.75};
    playback.ShowTime(0.5);
    playback.Seek(0.5);
    EXPECT_FALSE(playback.TakeSeek());
    playback.Seek(0.9);
    // Seek takes a time and holds it to the range, so 0.9 becomes 0.75. Taking the seek clears it.
    EXPECT_EQ(playback.TakeSeek(), 0.75);
    EXPECT_FALSE(playback.TakeSeek());

    playback.rangeEnd = playback.rangeStart;
    playback.ShowTime(0.25);
    // A range without length would mean dividing by zero, so the fraction is defined as 0.
    EXPECT_EQ(playback.fraction, 0.0);
}

TEST_F(PlaybackPanel, APressSeeksAndTheDragFollowsBeyondThePanel)
{
    ui.SetProgressSections({0, 0}, {2, 3}); // a toolpath that takes no time
    Press(OnProgress(0.25f));
    EXPECT_NEAR(ui.TakeSeek().value(), 0.25, 1e-6);
    // A drag once begun follows x alone, wherever the cursor is in height, and stops at the
    // slider's ends.
    Hover({OnProgress(0.5f).x, 100});
    EXPECT_NEAR(ui.TakeSeek().value(), 0.5, 1e-6);
    Hover({5000, 100});
    EXPECT_EQ(ui.TakeSeek(), 1.0);

    Pass();
    Hover(OnProgress(0.1f));
    EXPECT_FALSE(ui.TakeSeek());
}

TEST_F(PlaybackPanel, TheWheelZoomsInOnTheValueAndBackOut)
{
    ui.ShowPlaybackTime(0.5);
    Wheel(OnProgress(0.1f), 10);
    EXPECT_FALSE(ui.TakeSeek());
    Click(OnProgress(0.75f));
    // The zoom keeps the current value of 0.5 in place, not the point under the cursor. Ten
    // notches of 1.1 shrink the range by about 2.594, so a quarter of the slider right of the
    // middle is 0.0964 and the seek goes to 0.5964.
    EXPECT_NEAR(ui.TakeSeek().value(), 0.5 + 0.25 / std::pow(1.1, 10), 1e-6);

    // Thirty notches out are more than were zoomed in, and the range stops at the full 0 to 1.
    Wheel(OnProgress(0.1f), -30);
    Click(OnProgress(0.75f));
    EXPECT_NEAR(ui.TakeSeek().value(), 0.75, 1e-6);
}

TEST_F(PlaybackPanel, PlayAndSpeedStartEachOther)
{
    const Playback& playback = state().playback;
    Click(OnButton(-32));
    EXPECT_TRUE(playback.playing);
    EXPECT_EQ(playback.speed, 0.75);
    Click(OnButton(-32));
    // Close to the middle the dot snaps to 0.5, where the factor is 0, so this click does not
    // start playback.
    Click(OnSpeed(0.52f));
    EXPECT_FALSE(playback.playing);
    EXPECT_EQ(playback.speed, 0.5);

    Press(OnSpeed(0.25f));
    EXPECT_TRUE(playback.playing);
    EXPECT_NEAR(playback.SpeedFactor(), -1.0, 1e-4);

    // A stop holds although the dot is still being dragged.
    state().playback.Stop();
    Hover(OnSpeed(0.2f));
    Pass();
    Pass();
    EXPECT_FALSE(playback.playing);
}

TEST_F(PlaybackPanel, JumpButtonsReportTheirJumpAndTheirHoverId)
{
    const struct
    {
        // With operation lists the row is arranged differently: the next move sits at offset 0
        // instead of 32, and 32 jumps to the operation's end.
        bool operations;
        float offset;
        Jump jump;
        int hoverId;
    } cases[] = {
        {false, -160, Jump::FromStart, 6},
        {false, -128, Jump::ToolPrev, 13},
        {false, -96, Jump::CuttingPassPrev, 12},
        {false, -64, Jump::ZPrev, 11},
        {false, -32, Jump::MovePrev, 10},
        {false, 32, Jump::MoveNext, 2},
        {false, 64, Jump::ZNext, 3},
        {false, 96, Jump::CuttingPassNext, 4},
        {false, 128, Jump::ToolNext, 5},
        {false, 160, Jump::ToEnd, 7},
        {true, -96, Jump::OperationStart, 14},
        {true, 0, Jump::MoveNext, 2},
        {true, 32, Jump::OperationEnd, 15},
        {true, 96, Jump::ToEnd, 7},
    };
    for (const auto& [operations, offset, jump, hoverId] : cases)
    {
        context.operationListsEnabled = operations;
        Click(OnButton(offset));
        const NavigationInput input = ui.PollNavigation();
        EXPECT_EQ(input.jump, jump);
        EXPECT_EQ(input.hoverId, hoverId);
    }
    Hover(OnButton(300));
    EXPECT_EQ(ui.PollNavigation().hoverId, 8);
    Pass();
    // A cursor at rest does not report its id again.
    EXPECT_FALSE(ui.PollNavigation().hoverId);
}

} // namespace
} // namespace Ostrel::UI
