#pragma once

#include "Ostrel/camera/Camera.h"
#include "tests/render/InsideView.h"
#include "tests/support/StockScene.h"

#include <gtest/gtest.h>

namespace Testing
{

/// A view in a real window, operated with a real mouse and keyboard. Points are pixels from the top left.
class OperatedView : public testing::Test
{
protected:
    static constexpr int kWidth = 1218;
    static constexpr int kHeight = 700;

    /// A frame polls the input, the next hands it to the panels and carries out what they ask.
    void Settle() { AwaitFrames(scene, 2); }

    void Hover(glm::ivec2 point)
    {
        scene.window.MoveMouse(point.x, point.y);
        Settle();
    }

    void Press(glm::ivec2 point)
    {
        Hover(point);
        scene.window.Press(Mouse::Left);
        Settle();
    }

    void Release()
    {
        scene.window.Release(Mouse::Left);
        Settle();
    }

    void Click(glm::ivec2 point)
    {
        Press(point);
        Release();
    }

    void Drag(glm::ivec2 from, glm::ivec2 to)
    {
        Press(from);
        Hover(to);
        Release();
    }

    /// Into the field that was clicked last. It takes the keyboard once the button is up, and the window system hands
    /// it over in its own time.
    void Type(std::initializer_list<const char*> keys)
    {
        EXPECT_TRUE(Eventually([&] { return scene.window.HasKeyboard(scene.ViewWindow()); }));
        for (const char* key : keys)
        {
            scene.window.PressKey(key);
            scene.window.ReleaseKey(key);
            Settle();
        }
    }

    // The toolbar, while no position panel pushes it from the top-left corner.
    static glm::ivec2 Icon(int button) { return {44 + 70 * button, 25}; }
    static glm::ivec2 Row(int button, int row) { return {44 + 70 * button, 98 + 26 * row}; }
    void ToggleMenu(int button) { Click({Icon(button).x, 70}); }

    glm::dvec3 ViewDirection() const
    {
        return Inside(scene, [](Render& view) { return view.GetCamera()->pose.forward; });
    }

    StockScene scene{Placement::Embedded, kWidth, kHeight};
};

} // namespace Testing
