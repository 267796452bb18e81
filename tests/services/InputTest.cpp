/*
 * Plays mouse and key states frame by frame to check how they become clicks and actions. A frame
 * first sets a button's state and then moves the cursor, and that move decides whether a release
 * is a click. The bindings work on such a context: Evaluate reads it, after which IsTriggered
 * answers for one action. The last test checks which bindings are accepted and in what form they
 * are listed again.
 */
#include "Ostrel/host/InputBindings.h"
#include "Ostrel/host/UIContext.h"

#include <gtest/gtest.h>

namespace
{

using namespace Ostrel;
using enum InputState;

TEST(UIContext, AClickMayWanderTwoPixels)
{
    // The limit itself still belongs to a click: 2 pixels pass and 3 do not.
    for (const auto& [wander, isClick] : {std::pair(0.0f, true), {2.0f, true}, {3.0f, false}})
    {
        UIContext context;
        std::vector<InputState> states;
        std::vector<bool> clicks;
        // The cursor is back at its first place before the button comes up, so the farthest point
        // during the press has to count, not the distance at the release.
        for (const auto& [down, x] :
             {std::pair(true, 0.0f), {true, wander}, {true, 0.0f}, {false, 0.0f}, {false, 0.0f}})
        {
            // The new state follows from the last one and from whether the button is down.
            // MoveCursor comes after it, because it judges the click by the state of this frame.
            context.leftButton = Advance(context.leftButton, down);
            context.MoveCursor({10.0f + x, 10.0f});
            states.push_back(context.leftButton);
            clicks.push_back(context.click);
        }
        EXPECT_EQ(states, (std::vector{Pressed, Held, Held, Released, Up}));
        // The click lasts for the single frame of the release and is gone in the next.
        EXPECT_EQ(clicks, (std::vector{false, false, false, isClick, false})) << wander;
    }
}

TEST(UIContext, AClickIsJudgedWhereItsWindowSawThePressAndTheRelease)
{
    // A window that reads the mouse on a thread of its own may report a press only after the cursor has moved on,
    // or a release only after it has come back: where each one happened decides, not where the frame finds the cursor.
    struct Case
    {
        // Either place may be left out, in which case the cursor's position in that frame stands
        // in for it.
        UIContext::ButtonPlaces press;
        glm::vec2 cursorAtPress;
        UIContext::ButtonPlaces release;
        glm::vec2 cursorAtRelease;
        bool isClick;
    };
    const glm::vec2 at{10.0f, 10.0f};
    const glm::vec2 dragged = at + glm::vec2(3.0f, 0.0f);
    // In the fourth row the release is reported 2 pixels from the press, which makes a click
    // although the cursor is already 3 away. In the last row nothing is reported, so the cursor's
    // own 3 pixels rule the click out.
    for (const Case& c : {
             Case{{.down = at}, dragged, {.up = dragged}, dragged, false},
             Case{{.down = at}, at, {.up = dragged}, at, false},
             Case{{.down = at}, dragged, {.up = at}, at, false},
             Case{{.down = at}, at, {.up = at + glm::vec2(0.0f, 2.0f)}, dragged, true},
             Case{{}, dragged, {}, dragged, true},
             Case{{}, at, {}, dragged, false},
         })
    {
        // Both buttons run through the same rows; the places go to the button under test and the
        // other one gets none.
        for (const bool right : {false, true})
        {
            UIContext context;
            InputState& button = right ? context.rightButton : context.leftButton;
            const auto frame = [&](InputState state, glm::vec2 cursor, const UIContext::ButtonPlaces& places)
            {
                button = state;
                context.MoveCursor(cursor, right ? UIContext::ButtonPlaces{} : places,
                                   right ? places : UIContext::ButtonPlaces{});
                return right ? context.rightClick : context.click;
            };
            EXPECT_FALSE(frame(Pressed, c.cursorAtPress, c.press));
            EXPECT_EQ(frame(Released, c.cursorAtRelease, c.release), c.isClick)
                << (right ? "right" : "left") << " button released " << c.cursorAtRelease.x;
        }
    }
}

TEST(InputBindings, FireOnExactlyTheirGesture)
{
    InputBindings bindings;
    // Shift and alt are left out, which demands that they are up: the last check on orbiting adds
    // shift and must fail.
    bindings.AddBinding({.source = InputSource::MiddleButton,
                         .event = InputEvent::Held,
                         .control = 1,
                         .action = InputAction::ContinueNavigation});
    bindings.AddBinding(
        {.source = InputSource::Wheel, .event = InputEvent::Released, .action = InputAction::ZoomBackwards});

    const auto fires = [&](InputAction action, const UIContext& context)
    {
        // The actions are worked out from the context here, so this has to come before the
        // question.
        bindings.Evaluate(context);
        return bindings.IsTriggered(action, true);
    };
    const auto orbits = [&](InputState middle, InputState control, InputState shift)
    {
        UIContext context;
        context.middleButton = middle;
        // The binding asks for control without naming a side, and the right key satisfies it.
        context.rightControl = control;
        context.leftShift = shift;
        return fires(InputAction::ContinueNavigation, context);
    };
    EXPECT_TRUE(orbits(Held, Held, Up));
    // Held means held in this frame: a key or button that has only just gone down does not fire
    // the binding yet.
    EXPECT_FALSE(orbits(Held, Pressed, Up));
    EXPECT_FALSE(orbits(Pressed, Held, Up));
    EXPECT_FALSE(orbits(Held, Held, Held));

    UIContext context;
    // TurnWheel takes a running total, so the change since the last call counts. From 0 the totals
    // give -1, 0 and +3, and only the first turns backwards; hence one context serves all three.
    for (const auto& [total, backwards] : {std::pair(-1.0, true), {-1.0, false}, {2.0, false}})
    {
        context.TurnWheel(total);
        EXPECT_EQ(fires(InputAction::ZoomBackwards, context), backwards);
    }

    // With no binding left the action counts as triggered, although the wheel was last turned
    // forwards.
    bindings.Clear();
    EXPECT_TRUE(fires(InputAction::ZoomBackwards, context));
}

TEST(InputBindings, RejectWhatIsOutOfRangeAndListTheRest)
{
    InputBindings bindings;
    EXPECT_FALSE(bindings.AddBinding({.source = InputSource{5}, .action = InputAction::Fit}));
    EXPECT_FALSE(bindings.AddBinding({.action = InputAction{10}}));
    EXPECT_FALSE(bindings.AddBinding({.event = InputEvent{3}, .action = InputAction::Fit}));
    // The event that was refused above is accepted along with a modifier, but List leaves this
    // binding out, as the single entry below shows.
    EXPECT_TRUE(bindings.AddBinding({.event = InputEvent{3}, .shift = 1, .action = InputAction::Fit}));
    EXPECT_TRUE(bindings.AddBinding({.event = InputEvent::Released, .alt = 7, .action = InputAction::EndPan}));

    const std::vector<KeyBinding> listed = bindings.List();
    ASSERT_EQ(listed.size(), 1u);
    // Modifiers come back as 0 or 1, so the 7 given for alt is listed as 1.
    EXPECT_EQ(std::tuple(listed[0].event, listed[0].control, listed[0].shift, listed[0].alt, listed[0].action),
              std::tuple(InputEvent::Released, 0, 0, 1, InputAction::EndPan));
}

} // namespace
