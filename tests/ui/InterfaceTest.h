#pragma once

#include "Ostrel/ui/UIManager.h"
#include "Ostrel/ui/UiTextRecord.h"
#include "Ostrel/ui/toolkit/Surface.h"
#include "tests/support/GLTest.h"

namespace Ostrel::UI
{

/// Plays the frame loop for an interface: each input step is one pass. Points are window pixels from the top left.
class InterfaceTest : public Testing::GLTest
{
protected:
    static constexpr float kWidth = 1600.0f;
    static constexpr float kHeight = 900.0f;

    InterfaceTest()
    {
        context.windowSize = {kWidth, kHeight};
        context.cursor = {kWidth / 2, kHeight / 2};
        ui.Resize(kWidth, kHeight);
    }

    State& state() { return *ui.Edit(); }

    void Pass(bool buttonDown = false)
    {
        context.leftButton = Advance(context.leftButton, buttonDown);
        ui.Draw();
        context.wheelDelta = 0.0;
    }

    void Hover(glm::vec2 point)
    {
        context.cursor = point;
        Pass(IsDown(context.leftButton));
    }

    void Press(glm::vec2 point)
    {
        Hover(point);
        Pass(true);
    }

    void Click(glm::vec2 point)
    {
        Press(point);
        Pass();
    }

    void Wheel(glm::vec2 point, double notches)
    {
        context.wheelDelta = notches;
        Hover(point);
    }

    void Type(std::u16string_view text)
    {
        EXPECT_TRUE(context.textInputActive);
        context.textInput = text;
        Pass();
    }

    void Enter()
    {
        context.enterPressed = true;
        Pass();
    }

    /// Selects the whole field with a double click and types over it.
    void Replace(glm::vec2 field, std::u16string_view text)
    {
        Click(field);
        Click(field);
        Type(text);
    }

    /// A scene with everything that the toolbar has a button for.
    void ShowFullScene()
    {
        state().toolbarShown = state().playbackPanelShown = true;
        state().scene = {true, true, true, true, true, true, true, true, true, true};
        ui.UpdatePositionInfo({}, nullptr);
        Pass();
    }

    UIContext context;
    UIManager ui{context};
};

} // namespace Ostrel::UI
