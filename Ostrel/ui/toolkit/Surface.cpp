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
    if (font.Dpi() != context.dpi.y)
    {
        BuildFontAtlas(font, context.dpi.y, context.labels);
        m_fontEmptiedForPass.reset();
    }
    else if (font.IsFull())
        MakeRoomInFont();

    cursorCovered = false;
    editingText = false;
    instances.clear();
    interactiveAreas.clear();
    fieldAreas.clear();
}

void Surface::MakeRoomInFont()
{
    // An atlas that was emptied for the characters of the last pass alone, and still could not hold them all, would
    // overflow in the same way in every pass: what found no room stays blank until other characters are asked for.
    if (m_fontEmptiedForPass == pass - 1)
    {
        font.AcceptOverflow();
        return;
    }
    BuildFontAtlas(font, context.dpi.y, context.labels);
    m_fontEmptiedForPass = pass;
}

bool Surface::HasDarkPanels() const
{
    const glm::vec4& color = theme.panelBackground;
    return (color.r + color.g + color.b) / 3.0f < 0.5f;
}

} // namespace Ostrel::UI
