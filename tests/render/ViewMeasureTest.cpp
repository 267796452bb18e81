// The measurement: which presses of the left button become its clicks, how two clicks start and end it, and when its
// arrow shows; no window is needed.

#include "Ostrel/render/ViewMeasure.h"

#include "Ostrel/host/UIContext.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <vector>

namespace Ostrel
{
namespace
{

/// One frame of the left button as the frame polls it, with where the cursor is, whether nothing else takes a press
/// there, and whether the measurement is to take it as its click.
struct ButtonFrame
{
    // The state is given ready made instead of being advanced from the frame before, so a case can
    // start in the middle of a press.
    InputState button;
    glm::vec2 cursor;
    bool free;
    bool clicks;
};

// Each row plays its frames through one measurement and states for each frame whether TakeClick
// reports a click. A click is reported on the release, and the press itself returns false.
TEST(ViewMeasure, APressInTheSceneThatNothingElseTakesAndThatIsNotDraggedIsAClick)
{
    constexpr glm::vec2 at(100.0f, 100.0f);
    // Exactly the tolerance away still counts as staying in place: the first row releases here and
    // is a click. Twice the tolerance makes a drag, even when the button comes up back where it
    // went down.
    constexpr glm::vec2 near = at + glm::vec2(UIContext::kClickTolerance, 0.0f);
    constexpr glm::vec2 far = at + glm::vec2(2.0f * UIContext::kClickTolerance, 0.0f);
    using enum InputState;
    const struct
    {
        const char* name;
        // The flag `free` matters in the frame of the press. The second row is refused at the
        // press and stays no click although its release is free, while the last row is free at the
        // press and clicks although its release is not.
        std::vector<ButtonFrame> frames;
    } cases[] = {
        {"a click", {{Pressed, at, true, false}, {Held, near, true, false}, {Released, near, true, true}}},
        {"a press that something else takes", {{Pressed, at, false, false}, {Released, at, true, false}}},
        {"a drag", {{Pressed, at, true, false}, {Held, far, true, false}, {Released, at, true, false}}},
        {"a press before the measurement's first frame", {{Held, at, true, false}, {Released, at, true, false}}},
        {"a second click",
         {{Pressed, at, true, false},
          {Released, at, true, true},
          {Up, at, true, false},
          {Pressed, near, true, false},
          {Released, near, false, true}}},
    };
    for (const auto& [name, frames] : cases)
    {
        // Both are made anew for each case, so that a row that begins with Held has no press
        // before it to complete.
        ViewMeasure measure;
        UIContext input;
        for (int frame = 0; const auto& [button, cursor, free, clicks] : frames)
        {
            // TakeClick reads the button and the cursor from the context, so both are set before
            // it is called.
            input.leftButton = button;
            input.MoveCursor(cursor);
            EXPECT_EQ(measure.TakeClick(input, free), clicks) << name << ", frame " << frame++;
        }
        // Each row ends with a release, after which no press may be left waiting, whether it
        // became a click or not.
        EXPECT_FALSE(measure.PressPending()) << name;
    }
}

TEST(ViewMeasure, APressThatGoesToSomethingElseIsNoClick)
{
    ViewMeasure measure;
    UIContext input;
    input.leftButton = InputState::Pressed;
    input.MoveCursor({10.0f, 10.0f});
    EXPECT_FALSE(measure.TakeClick(input, true));
    EXPECT_TRUE(measure.PressPending()) << "the camera does not drag for it";

    // Without this the release below, at the very place of the press, would be a click, as in the
    // first row of the test above.
    measure.DropPress();
    input.leftButton = InputState::Released;
    input.MoveCursor({10.0f, 10.0f});
    EXPECT_FALSE(measure.TakeClick(input, true));
}

TEST(ViewMeasure, TheFirstClickStartsAMeasurementWhoseEndFollowsUntilTheSecond)
{
    ViewMeasure measure;
    measure.Toggle();
    ASSERT_TRUE(measure.IsOn());
    EXPECT_FALSE(measure.PlacesEnd(false)) << "nothing follows the cursor before the first click";

    // The second argument tells a click from a mere move of the cursor. The first click sets the
    // start and makes the measurement live.
    measure.PlaceEnd({1, 0, 0}, true);
    EXPECT_TRUE(measure.IsLive());
    EXPECT_EQ(measure.Start(), glm::dvec3(1, 0, 0));
    EXPECT_TRUE(measure.PlacesEnd(false));
    // A move without a click changes the end alone; the start stays at 1.
    measure.PlaceEnd({2, 0, 0}, false);
    EXPECT_EQ(measure.Start(), glm::dvec3(1, 0, 0));
    EXPECT_EQ(measure.End(), glm::dvec3(2, 0, 0));

    // A click while the measurement is live fixes the end at 3 and ends the following, with the
    // start still at 1.
    measure.PlaceEnd({3, 0, 0}, true);
    EXPECT_FALSE(measure.IsLive());
    EXPECT_FALSE(measure.PlacesEnd(false)) << "the second click fixed the end";
    EXPECT_EQ(measure.Start(), glm::dvec3(1, 0, 0));
    EXPECT_EQ(measure.End(), glm::dvec3(3, 0, 0));

    measure.PlaceEnd({4, 0, 0}, true);
    EXPECT_EQ(measure.Start(), glm::dvec3(4, 0, 0)) << "a third click starts anew";

    // Turning it off also puts both points back to zero, so the next measurement finds nothing of
    // this one.
    measure.Toggle();
    EXPECT_FALSE(measure.IsOn() || measure.IsLive());
    EXPECT_EQ(measure.Start(), glm::dvec3(0.0));
    EXPECT_EQ(measure.End(), glm::dvec3(0.0));
}

TEST(ViewMeasure, TheArrowShowsAFixedMeasurementAndALiveOneWhileTheCursorIsInTheWindow)
{
    ViewMeasure measure;
    // The last check goes through Arrow(), so the arrow has to be created first.
    measure.CreateArrow();
    measure.Toggle();
    const glm::dmat4 table(1.0);
    measure.PlaceEnd({1, 0, 0}, true);

    // ShowArrow returns whether the picture changed. Nothing was shown before and nothing is shown
    // now, hence false.
    EXPECT_FALSE(measure.ShowArrow(table, false)) << "no arrow while the live end is outside the window";
    EXPECT_TRUE(measure.ShowArrow(table, true));
    EXPECT_FALSE(measure.ShowArrow(table, true)) << "the same picture";
    // This click fixes the end, from where on the cursor's being in the window no longer matters.
    measure.PlaceEnd({2, 0, 0}, true);
    EXPECT_TRUE(measure.ShowArrow(table, false)) << "a fixed measurement stays when the cursor leaves";
    EXPECT_TRUE(measure.ShowArrow(glm::translate(table, glm::dvec3(0, 5, 0)), false)) << "it moves with the table";

    measure.Toggle();
    // Hiding an arrow that is already hidden changes nothing, so false proves that Toggle had
    // hidden it.
    EXPECT_FALSE(measure.Arrow()->Show(std::nullopt)) << "turning measuring off hid the arrow";
}

} // namespace
} // namespace Ostrel
