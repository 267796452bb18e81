/*
 * Starts a drawing pass by loading the icons once, refitting the font to the DPI and emptying the
 * per-pass lists, and tells dark panels from bright by their mean colour.
 */
#include "Ostrel/ui/toolkit/Surface.h"

#include "Ostrel/host/Folders.h"

namespace Ostrel::UI
{

void Surface::BeginPass()
{
    if (pass++ == 0)
    {
        const std::filesystem::path descriptions = GetExecutableDirectory() / "Res" / "Icons";
        for (const IconSheet sheet : {IconSheet::Visibility, IconSheet::Navigation})
            atlases[static_cast<std::size_t>(sheet)] = LoadIconAtlas(sheet, descriptions);
    }
    // A new font reports 0, so the first pass builds it too.
    if (font.Dpi() != context.dpi.y)
        BuildFontAtlas(font, context.dpi.y, context.labels);
    font.BeginPass();

    cursorCovered = false;
    editingText = false;
    instances.clear();
    interactiveAreas.clear();
    fieldAreas.clear();
}

bool Surface::HasDarkPanels() const
{
    const glm::vec4& color = theme.panelBackground;
    return (color.r + color.g + color.b) / 3.0f < 0.5f;
}

} // namespace Ostrel::UI
