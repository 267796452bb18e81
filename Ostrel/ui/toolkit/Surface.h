#pragma once

#include "Ostrel/host/ColorTheme.h"
#include "Ostrel/host/UIContext.h"
#include "Ostrel/ui/toolkit/IconAtlas.h"
#include "Ostrel/ui/toolkit/Placement.h"
#include "Ostrel/ui/toolkit/UiFont.h"
#include "Quarrix/Source/gl/InstanceVertexData.h"

#include <array>
#include <vector>

namespace Ostrel::UI
{

/// What all elements of one view share: the input, the colours, font and icons that they draw with, and what the
/// current pass has gathered. Elements look these up as they draw, so none can hold a stale colour or glyph.
struct Surface
{
    explicit Surface(UIContext& viewContext) : context(viewContext) {}

    /// Empties what the last pass gathered, and makes sure that font and icons suit the window.
    void BeginPass();

    /// The cursor in normalised coordinates.
    glm::vec2 Cursor() const
    {
        return {context.cursor.x / context.windowSize.x, 1.0f - context.cursor.y / context.windowSize.y};
    }

    /// Normalised units per pixel at 96 DPI.
    glm::vec2 PixelSize() const { return context.dpiScale / context.windowSize; }

    bool HasDarkPanels() const;

    UIContext& context;
    ColorTheme theme = CurrentTheme();
    UiFont font;
    std::array<IconAtlas, kIconSheetCount> atlases;

    std::uint64_t pass = 0;
    bool cursorCovered = false; ///< Something drawn later in this pass lies under the cursor and takes its input.
    bool editingText = false;
    std::vector<Qrx::InstanceVertexData> instances; ///< In drawing order.
    std::vector<Rect> interactiveAreas;             ///< Where the mouse belongs to the interface.
    std::vector<Rect> fieldAreas;                   ///< Where it is over an input field.
};

} // namespace Ostrel::UI
