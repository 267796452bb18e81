#pragma once

#include "Ostrel/ui/Overlay.h"
#include "Ostrel/ui/UIManager.h"
#include "Ostrel/ui/UiTextRecord.h"
#include "Ostrel/ui/toolkit/Surface.h"
#include "tests/support/GLTest.h"

#include <algorithm>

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

    /// The atlas record of a character that the interface has drawn.
    const GlyphRecord& Glyph(char16_t character)
    {
        // Looking up a glyph that is in the atlas changes nothing.
        return const_cast<Surface&>(ui.Panels().surface).font.Glyph(character);
    }

    /// The top left corners, in pixels from the top left, of the glyphs of `character` that the last pass drew.
    std::vector<glm::vec2> Drawn(char16_t character)
    {
        const glm::vec2 texel = glm::vec2(Glyph(character).texel) / glm::vec2(UiFont::kAtlasSize);
        std::vector<glm::vec2> corners;
        for (const Qrx::InstanceVertexData& record : ui.Panels().surface.instances)
            if (record.textureSelector == static_cast<float>(TextureSelector::Font) &&
                glm::vec2(record.textureRect) == texel)
                corners.emplace_back(record.position.x * kWidth, (1.0f - record.position.y - record.size.y) * kHeight);
        return corners;
    }

    /// The characters of `alphabet` that the last pass drew with their top left corners in the box, left to right.
    std::u16string TextIn(glm::vec2 topLeft, glm::vec2 bottomRight, std::u16string_view alphabet = u"0123456789.-")
    {
        std::vector<std::pair<float, char16_t>> found;
        for (const char16_t character : alphabet)
            for (const glm::vec2 corner : Drawn(character))
                if (glm::all(glm::greaterThanEqual(corner, topLeft)) && glm::all(glm::lessThan(corner, bottomRight)))
                    found.emplace_back(corner.x, character);
        std::ranges::sort(found);
        std::u16string text;
        for (const auto& [x, character] : found)
            text += character;
        return text;
    }

    UIContext context;
    UIManager ui{context};
};

} // namespace Ostrel::UI
